#include "ui/fitted_label.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

// A long line in a narrow card is cut with "…" inside the card, and shown whole once it fits.
TEST(FittedLabel, CutsToTheWidthItIsGivenAndNeverWidensItsCard)
{
    const QString meta = QStringLiteral("11:30 AM–12:00 PM · Microsoft Teams · Lena Fischer and three others");
    QWidget card;
    auto* column = new QVBoxLayout(&card);
    auto* label = new FittedLabel(meta, TextStyle::system(12), Qt::gray, &card);
    column->addWidget(label);
    card.setFixedWidth(160);
    card.show();
    column->activate();
    EXPECT_EQ(card.width(), 160);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_EQ(label->fullText(), meta);

    card.setFixedWidth(label->sizeHint().width() + 40);
    column->activate();
    EXPECT_EQ(label->text(), meta);
}
