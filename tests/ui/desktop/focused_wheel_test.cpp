#include "support/desktop_session.h"
#include "ui/focused_wheel.h"
#include "ui/plain_scroll.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using DesktopSession::output;
using DesktopSession::waitFor;

// Sends what a mouse would, at `at` on the screen: "5" turns the wheel down, "1" clicks.
void mouse(QPoint at, const char* button)
{
    output(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                       QStringLiteral("click"), QString::fromLatin1(button)});
}

// A real wheel over a field of a page that scrolls: the page scrolls past the field until a click
// chooses the field, which then turns with the wheel and holds the page still.
TEST(FocusedWheel, AWheelScrollsThePagePastAFieldUntilAClickChoosesIt)
{
    QWidget window;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* field = new QSpinBox;
    field->setRange(0, 60);
    field->setValue(30);
    FocusedWheel::guard(*field);
    column->addSpacing(80);
    column->addWidget(field);
    column->addSpacing(2000);
    QScrollArea* scroll = plainScroll(page, &window);
    (new QVBoxLayout(&window))->addWidget(scroll);
    window.setGeometry(100, 100, 300, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto over = [field] { return field->mapToGlobal(QPoint(12, field->height() / 2)); };

    mouse(over(), "5");
    ASSERT_TRUE(waitFor([&] { return scroll->verticalScrollBar()->value() > 0; })) << "the page scrolled";
    EXPECT_EQ(field->value(), 30);
    EXPECT_FALSE(field->hasFocus());

    mouse(over(), "1");
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    const int scrolled = scroll->verticalScrollBar()->value();
    mouse(over(), "5");
    ASSERT_TRUE(waitFor([&] { return field->value() < 30; })) << "the chosen field turned";
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
}

} // namespace
