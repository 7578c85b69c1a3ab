/*
 * Builds a static page from two hard-coded lists of label and key text. The constructor walks
 * `globalKeys()`, then `weekKeys()` under a second heading, and turns each entry into a widget
 * through `row()`. The lists are display text only: editing one binds no shortcut. Colours are
 * taken from the palette while the page is built, so a new palette needs a new page.
 */
#include "settings/keys_page.h"

#include "ui/block_title.h"
#include "ui/colors.h"
#include "ui/page_heading.h"
#include "ui/settings_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One key: its label, its key text at the end, and a hairline over the row's bottom edge.
class KeyRow final : public QWidget {
public:
    // The labels take their colours here, but the hairline is painted later, so its colour is
    // kept.
    KeyRow(const KeysPage::Key& key, const Palette& pal) : hair_(qColor(pal.hair))
    {
        setFixedHeight(28);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(settingsLabel(key.label, TextStyle::system(13), qColor(pal.ink), false, this));
        layout->addStretch(1);
        layout->addWidget(
            settingsLabel(key.keys, TextStyle::system(13, QFont::Medium).tabular(), qColor(pal.quiet), false, this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // With the fixed height of 28 this fills y = 27 to 28, inside the row, so rows stacked
        // with zero spacing are still parted by a line.
        painter.fillRect(QRectF(0, height() - 1, width(), 1), hair_);
    }

private:
    QColor hair_;
};

} // namespace

QWidget* KeysPage::row(const Key& key, const Palette& pal)
{
    // Made without a parent: the layout it is added to hands it to the page, and a caller that
    // adds it nowhere must delete it.
    return new KeyRow(key, pal);
}

const QList<KeysPage::Key>& KeysPage::globalKeys()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<Key> keys {
        {QStringLiteral("Join the current call"), QStringLiteral("Ctrl+Alt+J")},
        {QStringLiteral("Add an event"), QStringLiteral("Ctrl+Alt+Space")},
        {QStringLiteral("Open the panel"), QStringLiteral("Ctrl+Alt+P")},
        {QStringLiteral("Open the week"), QStringLiteral("Ctrl+Alt+W")},
    };
    return keys;
}

const QList<KeysPage::Key>& KeysPage::weekKeys()
{
    static const QList<Key> keys {
        {QStringLiteral("New event"), QStringLiteral("Ctrl+K")},
        {QStringLiteral("Last week, next week"), QStringLiteral("Ctrl+←  Ctrl+→")},
        {QStringLiteral("This week"), QStringLiteral("Ctrl+T")},
        {QStringLiteral("Taller or shorter hours"), QStringLiteral("Ctrl+=  Ctrl+-")},
        {QStringLiteral("Fit the day to the window"), QStringLiteral("Ctrl+0")},
        {QStringLiteral("Start an event at a time"), QStringLiteral("double-click")},
        {QStringLiteral("Change the week"), QStringLiteral("two-finger swipe")},
    };
    return keys;
}

KeysPage::KeysPage(const Palette& pal, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageHeading(QStringLiteral("Keys"), QStringLiteral("These work from any app."), pal));
    for (const Key& key : globalKeys())
        layout->addWidget(row(key, pal));
    layout->addSpacing(24);
    layout->addWidget(new BlockTitle(QStringLiteral("In the week"), pal));
    layout->addSpacing(8);
    for (const Key& key : weekKeys())
        layout->addWidget(row(key, pal));
    // Takes up spare height, so the rows stay packed at the top.
    layout->addStretch(1);
}
