/*
 * Checks buttons by their size, their colours, single pixels of their picture, and the clicks and
 * keys they accept. FillButton and LineButton are looks applied to an existing PillButton, while
 * ActionButton makes a PillButton for an action and a sky phase. A pixel check runs in a fixed
 * order: label the button, apply the look, resize it to its size hint, then sample it, since the
 * sample points are worked out from its final width.
 */
#include "support/artifacts.h"
#include "ui/action_button.h"
#include "ui/colors.h"
#include "ui/fill_button.h"
#include "ui/glyph_button.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

TEST(PillButton, SizesToItsTextAndPaddingAndTakesClicksOnTheCapsuleOnly)
{
    const TextStyle style = TextStyle::system(12, QFont::DemiBold);
    PillButton join(style, QMarginsF(12, 4, 12, 4));
    join.setLabel(QStringLiteral("Join"));
    // The text width is rounded up to a whole point before the padding is added: 12 left and 12
    // right make 24, and 4 above and 4 below make the 8 of the next check.
    EXPECT_DOUBLE_EQ(join.idealSize().width(), std::ceil(style.width(QStringLiteral("Join"))) + 24);
    EXPECT_DOUBLE_EQ(join.idealSize().height(), std::ceil(style.height()) + 8);

    join.resize(join.sizeHint());
    QSignalSpy clicks(&join, &QAbstractButton::clicked);
    // (1, 1) is inside the widget's rectangle but in the corner that the rounded end leaves out,
    // so the click must not count.
    QTest::mouseClick(&join, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&join, Qt::LeftButton, {}, join.rect().center());
    EXPECT_EQ(clicks.count(), 1);
}

TEST(GlyphButton, TakesClicksInsideItsCircle)
{
    GlyphButton remove(QStringLiteral("xmark"), 11, QFont::Bold, 24);
    EXPECT_EQ(remove.size(), QSize(24, 24));
    QSignalSpy clicks(&remove, &QAbstractButton::clicked);
    // The circle has radius 12 around (12, 12). (1, 1) is about 15.6 away and misses it, so only
    // the second click counts.
    QTest::mouseClick(&remove, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&remove, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace

namespace {

// The colour of the picture's pixel at a point, in points, of a view drawn at scale 2.
QColor pixelAt(QWidget& view, QPointF point)
{
    const QImage picture = Capture::image(view);
    // Doubling turns points into picture pixels: a y of 1.5 reads pixel row 3, and 0.75 becomes
    // 1.5, which rounds to row 2.
    return picture.pixelColor((point * 2).toPoint());
}

// The button has no parent, so the caller takes ownership: the tests hold it in a unique_ptr or
// add it to a layout whose window then deletes it. It has no padding either, so its size hint
// comes from the text alone.
PillButton* labelled(const QString& text)
{
    auto* button = new PillButton(TextStyle::system(12), QMarginsF());
    button->setLabel(text);
    return button;
}

TEST(FillButton, DimsOnlyItsFillWhilePressed)
{
    std::unique_ptr<PillButton> button(labelled(QStringLiteral("Going")));
    FillButton { QColor(200, 100, 50), true, Qt::white }.apply(*button);
    button->resize(button->sizeHint());
    EXPECT_EQ(button->textStyle().font().pixelSize(), 12);
    // Half the width keeps the sample clear of the rounded ends, and 1.5 points down is just
    // inside the top edge.
    const QPointF fillPoint(button->width() / 2.0, 1.5);
    EXPECT_EQ(pixelAt(*button, fillPoint).alpha(), 255);
    button->setDown(true);
    // A pressed fill keeps 80% of its opacity: 255 * 0.8 = 204, with one step left for rounding.
    EXPECT_NEAR(pixelAt(*button, fillPoint).alpha(), 204, 1);
    keepPicture(*button, QStringLiteral("ui"), QStringLiteral("fill-button-pressed"));
}

TEST(PillButton, ADisabledButtonFadesWhole)
{
    struct Look {
        const char* name;
        std::function<void(PillButton&)> apply;
        qreal y; // a point of the capsule's fill or outline, from the top
    };
    // The two looks are sampled at different depths because the outlined one has no fill: 0.75
    // points down still meets its thin line, while 1.5 is within the fill of the other.
    const QList<Look> looks{
        {"filled", [](PillButton& b) { FillButton { QColor(200, 100, 50), false, Qt::white }.apply(b); }, 1.5},
        {"outlined", [](PillButton& b) { LineButton { QColor(20, 20, 60), false, std::nullopt }.apply(b); }, 0.75},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        std::unique_ptr<PillButton> button(labelled(QStringLiteral("Add")));
        look.apply(*button);
        button->resize(button->sizeHint());
        const QPointF point(button->width() / 2.0, look.y);
        // The enabled alpha is measured rather than taken as 255, since a smoothed outline may
        // fall short of it. The disabled one is then compared with 40% of it, so 255 would give
        // 102.
        const int enabled = pixelAt(*button, point).alpha();
        EXPECT_GT(enabled, 200);
        button->setEnabled(false);
        EXPECT_NEAR(pixelAt(*button, point).alpha(), enabled * 0.4, 2);
        keepPicture(*button, QStringLiteral("ui"), QStringLiteral("pill-button-disabled-") + QLatin1String(look.name));
    }
}

TEST(PillButton, TheKeyboardsFocusShowsAsARingAndSpacePresses)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    PillButton* first = labelled(QStringLiteral("Not now"));
    PillButton* second = labelled(QStringLiteral("Next"));
    for (PillButton* button : {first, second}) {
        LineButton { QColor(20, 20, 60), true, QColor(20, 20, 60, 26) }.apply(*button);
        row->addWidget(button);
    }
    window.show();
    // Keyboard focus needs an active window; without one the Tab below could not move it, so the
    // test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts on the first button, which gives Tab a place to leave from and lets the second
    // be sampled at rest.
    first->setFocus(Qt::MouseFocusReason);
    const QPointF edge(second->width() / 2.0, 1.5);
    const QColor rest = pixelAt(*second, edge);
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    const QColor focused = pixelAt(*second, edge);
    EXPECT_NE(focused.rgba(), rest.rgba()) << "the ring shows where Space will act";
    // rgb() leaves alpha out, so this compares the ring's hue alone, whereas the check before it
    // also notices a change of alpha.
    EXPECT_EQ(focused.rgb(), window.palette().color(QPalette::Highlight).rgb());
    keepPicture(window, QStringLiteral("ui"), QStringLiteral("pill-button-focus"));
    QSignalSpy clicks(second, &QAbstractButton::clicked);
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(LineButton, OutlinesInItsLabelColourWithoutABorderAndDimsWholeWhilePressed)
{
    std::unique_ptr<PillButton> button(labelled(QStringLiteral("Maybe")));
    LineButton { QColor(20, 20, 60), false, std::nullopt }.apply(*button);
    EXPECT_EQ(button->border(), QColor(20, 20, 60));
    EXPECT_EQ(button->fill().alpha(), 0);
    button->resize(button->sizeHint());
    const QPointF edge(button->width() / 2.0, 0.75);
    const int rest = pixelAt(*button, edge).alpha();
    EXPECT_GT(rest, 200);
    // Three points down is past the outline, so an alpha of 0 there shows that the inside stays
    // clear.
    EXPECT_EQ(pixelAt(*button, QPointF(button->width() / 2.0, 3)).alpha(), 0) << "nothing is filled";
    button->setDown(true);
    // Here the outline itself dims, to 70% of its resting alpha, unlike the filled button, which
    // dims its fill to 80%.
    EXPECT_NEAR(pixelAt(*button, edge).alpha(), rest * 0.7, 2);
    keepPicture(*button, QStringLiteral("ui"), QStringLiteral("line-button"));
}

TEST(ActionButton, FillsOnlyAHotJoinOrLeaveAndDarkensTheOutlinedTextOfALightPhase)
{
    const QList<Sky::Phase>& phases = Sky::dayPhases();
    // Both searches are dereferenced directly, so the day's phases must include at least one that
    // wants ink and one that does not.
    const auto light = *std::find_if(phases.begin(), phases.end(), [](const auto& p) { return p.wantsInk; });
    const auto dark = *std::find_if(phases.begin(), phases.end(), [](const auto& p) { return !p.wantsInk; });
    const MeetingLink call { QUrl(QStringLiteral("https://meet.example/abc")), QStringLiteral("Meet"), true };
    struct Row {
        const char* name;
        NextAction action;
        bool filled;
    };
    // The checks after the loop use rows[0] as the filled button and rows[1] as an outlined one,
    // so these two keep their places. The same join appears in both, differing only in the hot
    // flag, which shows that the flag decides the fill.
    const Row rows[] = {
        { "hot join", NextAction::Join { call, true }, true },
        { "join not yet hot", NextAction::Join { call, false }, false },
        { "hot leave", NextAction::Leave { Date(1000), QStringLiteral("Office"), true }, true },
        { "directions", NextAction::Directions { QStringLiteral("Office") }, false },
        { "open", NextAction::Open { QUrl(QStringLiteral("https://example.com")) }, false },
        { "call in", NextAction::CallIn { QUrl(QStringLiteral("tel:+4930123")) }, false },
        { "answer", NextAction::Answer {}, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Sky::Phase& phase : { light, dark }) {
            SCOPED_TRACE(phase.name.toStdString());
            std::unique_ptr<PillButton> button(ActionButton { row.action, phase, {} }.make());
            EXPECT_EQ(button->text(), row.action.label());
            EXPECT_EQ(button->border(), qColor(phase)) << "the outline keeps the phase colour";
            EXPECT_EQ(button->fill(), row.filled ? qColor(phase) : QColor(Qt::transparent));
            // Text on a fill is chosen to suit the fill, while outlined text lies on the paper and
            // takes the phase's outlined ink.
            const QColor text = row.filled ? inkOn(phase) : ActionButton::outlinedInk(phase);
            EXPECT_EQ(button->ink(), text);
            EXPECT_EQ(button->size(), button->sizeHint());
        }
    }
    // Only the light phase has its text changed; for the dark one the phase colour serves as it
    // is. The border stays in the phase colour for both.
    EXPECT_NE(ActionButton::outlinedInk(light), qColor(light));
    EXPECT_EQ(ActionButton::outlinedInk(dark), qColor(dark));
    for (const Sky::Phase& phase : { light, dark }) {
        SCOPED_TRACE(phase.name.toStdString());
        // On the night palette the text takes the phase's night accent, but the border keeps the
        // colour it has by day.
        std::unique_ptr<PillButton> night(ActionButton { rows[1].action, phase, {}, Palette::night }.make());
        EXPECT_EQ(night->ink(), qColor(phase.accent(Palette::night))) << "lightened to read on the night paper";
        EXPECT_EQ(night->border(), qColor(phase));
    }

    int taps = 0;
    std::unique_ptr<PillButton> join(ActionButton { rows[0].action, dark, [&] { ++taps; } }.make());
    QTest::mouseClick(join.get(), Qt::LeftButton, {}, join->rect().center());
    EXPECT_EQ(taps, 1);
    keepPicture(*join, QStringLiteral("ui"), QStringLiteral("action-button-hot"));
    std::unique_ptr<PillButton> later(ActionButton { rows[1].action, light, {} }.make());
    keepPicture(*later, QStringLiteral("ui"), QStringLiteral("action-button-outlined"));
}

} // namespace
