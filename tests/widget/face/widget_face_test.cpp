/*
 * Draws widget faces for fixed moments of one sample Friday and checks the resulting marks by
 * name: their text, colour, font, bounds and link. A snapshot from friday() goes into face()
 * together with a size and a moment, body() turns that into a drawing, and text() and points()
 * read single marks out of it. The moment is passed in, so the machine's clock plays no part in
 * these expectations. keep() also renders the picture and saves it as a PNG. The last test sends
 * the widget's links through the shell's router to show that both sides agree on the ids.
 */
#include "widget/shared/widget_face.h"

#include "core/palette.h"
#include "shell/links.h"
#include "ui/colors.h"
#include "widget/shared/widget_links.h"
#include "widget_items.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace WidgetItems;

namespace {

// A morning of the sample Friday: a call at 9:10, a meeting somewhere at 11:00 with a leave-by,
// two more today, and Saturday's events.
WidgetSnapshot friday()
{
    // The id holds colons, an at sign and a dot, so the directions link has something to escape.
    auto meeting = item("g:me@example.org:review", at(11, 0), 60);
    meeting.title = QStringLiteral("Quarterly review with the board");
    meeting.place = QStringLiteral("Hotel, 900 W Georgia St");
    // Half an hour before the start. From 10:30 on, the face tells the user to leave instead of
    // counting down.
    meeting.leaveBy = at(10, 30);
    auto standup = call("a:standup/1", at(9, 10), 15);
    standup.title = QStringLiteral("Standup");
    standup.service = QStringLiteral("Meet");
    auto lunch = item("a:lunch", at(12, 30), 60);
    lunch.title = QStringLiteral("Lunch with Sam");
    auto crit = call("a:crit", at(15, 0), 30);
    crit.title = QStringLiteral("Design crit");
    // Day 26 is the Saturday, so this event lands under the "Tomorrow" heading and not among
    // today's rows.
    auto brunch = item("a:brunch", at(10, 0, 0, 26), 90);
    brunch.title = QStringLiteral("Brunch");
    // Written at 8:55, which keeps faces drawn during the morning within the three hours before
    // the stale note appears.
    WidgetSnapshot snap = snapshot({standup, meeting, lunch, crit, brunch}, at(8, 55));
    snap.allDay = QStringList{QStringLiteral("Stay at Hotel Vancouver")};
    return snap;
}

// An empty snap gives the empty state. The flags not set here (tinted, fullColor, snapshot) keep
// their defaults, and a test that needs another value changes it on the returned face.
WidgetFace face(WidgetFace::Size size, std::optional<WidgetSnapshot> snap, Date now, bool dark = false)
{
    WidgetFace made;
    made.snap = std::move(snap);
    made.now = now;
    made.size = size;
    made.dark = dark;
    return made;
}

// The mark's text, with the narrow spaces of the locale's clock texts made plain.
QString text(const WidgetDrawing& drawing, const QString& name)
{
    // A mark that was not drawn gives "(none)", which keeps it apart from a mark drawn with empty
    // text. The text is copied first because replace() edits in place and the mark is const.
    const WidgetDrawing::Mark* mark = drawing.find(name);
    return mark ? QString(mark->text).replace(QChar(0x202F), QLatin1Char(' ')) : QStringLiteral("(none)");
}

// The same replacement for texts that come straight from a function and not from a mark.
QString plain(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' '));
}

// Font size in pixels, or 0 when the mark or its style is missing, so the comparison fails with a
// readable number instead of following a null pointer.
int points(const WidgetDrawing& drawing, const QString& name)
{
    const WidgetDrawing::Mark* mark = drawing.find(name);
    return mark && mark->style ? mark->style->font().pixelSize() : 0;
}

// Both arrays are in the same order, and the loops use one index for the two of them.
constexpr WidgetFace::Size sizes[] = {WidgetFace::Size::small, WidgetFace::Size::medium, WidgetFace::Size::large};
const char* const sizeNames[] = {"small", "medium", "large"};

// Keeps a face's picture for a person to look at, and checks that it was drawn inside its tile.
void keep(const WidgetFace& made, const QString& name)
{
    // Drawn at scale 2, so the image has twice the frame's width and height in pixels. A failed
    // ASSERT leaves keep() only; the calling test goes on with its next face.
    const QImage image = made.picture(2);
    ASSERT_EQ(image.size(), (WidgetSizes::frame(made.size) * 2).toSize());
    // The variable chooses where the pictures go, with the temporary folder as the fallback.
    // mkpath also succeeds when the folder exists already, so repeated runs overwrite the same
    // names.
    const QString folder = qEnvironmentVariable("KELVOY_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/widget");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    const WidgetDrawing drawing = made.body();
    // A line's box may reach past its row by the font's own line gap; its ink stays inside.
    const QRectF content = QRectF(QPointF(), WidgetSizes::content(made.size)).adjusted(-0.5, -5, 0.5, 5);
    // QRectF::contains is false for a null rectangle, so a mark whose bounds were never set fails
    // here too.
    for (const auto& mark : drawing.marks)
        EXPECT_TRUE(content.contains(mark.bounds)) << name.toStdString() << " " << mark.name.toStdString() << " "
                                                  << mark.text.toStdString();
}

} // namespace

// Five moments for each of three sizes give fifteen pictures. 9:00 is just before a call, 10:35 is
// after the leave-by, and by 21:40 today's events are over and only Saturday's brunch is ahead.
TEST(WidgetFace, EveryFaceDayAndNightEmptyAndStale)
{
    const WidgetSnapshot snap = friday();
    WidgetSnapshot stale = snap;
    // From 9:30 to 15:10 is 5 h 40 min, well past the three-hour limit.
    stale.written = at(9, 30);
    for (int i = 0; i < 3; ++i) {
        const QString size = QString::fromLatin1(sizeNames[i]);
        keep(face(sizes[i], snap, at(9, 0)), size + QStringLiteral("-day"));
        keep(face(sizes[i], snap, at(10, 35), true), size + QStringLiteral("-night"));
        keep(face(sizes[i], std::nullopt, at(10, 5)), size + QStringLiteral("-empty"));
        keep(face(sizes[i], stale, at(15, 10)), size + QStringLiteral("-stale"));
        keep(face(sizes[i], snap, at(21, 40), true), size + QStringLiteral("-evening"));
    }
}

TEST(WidgetFace, Header)
{
    const WidgetSnapshot snap = friday();
    // The small face shortens the weekday and drops the date for want of width; the medium one has
    // both in longer form.
    const WidgetDrawing small = face(WidgetFace::Size::small, snap, at(9, 0)).body();
    EXPECT_EQ(text(small, "header.weekday"), "Fri");
    EXPECT_EQ(text(small, "header.date"), "(none)");
    EXPECT_EQ(text(small, "header.time"), "9:00");
    const WidgetDrawing medium = face(WidgetFace::Size::medium, snap, at(9, 0)).body();
    EXPECT_EQ(text(medium, "header.weekday"), "Friday");
    EXPECT_EQ(text(medium, "header.date"), "Sep 25");

    // Stale after three hours, strictly.
    WidgetSnapshot old = snap;
    old.written = at(9, 0) - 10800;
    EXPECT_EQ(text(face(WidgetFace::Size::large, old, at(9, 0)).body(), "header.stale"), "(none)");
    // This is 5:59:59, and the note says 5:59: seconds are cut off, not rounded up to 6:00.
    old.written = at(9, 0) - 10801;
    EXPECT_EQ(text(face(WidgetFace::Size::small, old, at(9, 0)).body(), "header.stale"), "as of 5:59 AM");
    // A snapshot from the day before gets its weekday in front of the time. That is too long for
    // the small header, so the text ends in an ellipsis.
    old.written = at(22, 0, 0, 24);
    EXPECT_EQ(text(face(WidgetFace::Size::small, old, at(9, 0)).body(), "header.stale"), "as of Thu 10:0…");
    // Four hours old. The medium header has room for the longer wording.
    old.written = at(5, 0);
    EXPECT_EQ(text(face(WidgetFace::Size::medium, old, at(9, 0)).body(), "header.stale"), "Last checked 5:00 AM");
    // Called directly, the text comes back whole, as no width limits it.
    EXPECT_EQ(plain(WidgetFace::written(at(16, 12, 0, 24), at(9, 0))), "Thu 4:12 PM");
}

TEST(WidgetFace, HeaderToneByDayAndNight)
{
    // One channel full, one part way and one at zero, which shows how each of them moves in the
    // night tone.
    const Sky::Phase phase{QStringLiteral("Test"), 255, 180, 0, true};
    EXPECT_EQ(qColor(phase), QColor::fromRgbF(1, 180 / 255.0f, 0));
    const Rgb night = phase.accent(true);
    // At night a channel goes 42% of the way to 255: green becomes 180 + 75 * 0.42 = 211.5, and
    // blue, from zero, becomes 107.1. Both are then divided by 255.
    EXPECT_DOUBLE_EQ(night.green, (180 + 75 * 0.42) / 255);
    EXPECT_DOUBLE_EQ(night.blue, 255 * 0.42 / 255);
    // The face's dot is the phase of its moment in that tone.
    const Sky::Phase nowPhase = Sky::phase(Sky::minuteOfDay(at(9, 0)), Sky::sunTimes(at(9, 0)));
    EXPECT_EQ(face(WidgetFace::Size::small, friday(), at(9, 0)).body().find("header.dot")->color, qColor(nowPhase));
    EXPECT_EQ(face(WidgetFace::Size::small, friday(), at(9, 0), true).body().find("header.dot")->color,
              qColor(nowPhase.accent(true)));
}

TEST(WidgetFace, EmptyState)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizeNames[i]);
        const WidgetDrawing drawing = face(sizes[i], std::nullopt, at(10, 5)).body();
        EXPECT_EQ(text(drawing, "empty.title"), "No events yet");
        // The hint may be broken into several marks of the same name, depending on the width.
        // Joined in drawing order with spaces they must give the one sentence.
        QStringList hint;
        for (const auto* mark : drawing.all("empty.hint"))
            hint.append(mark->text);
        EXPECT_EQ(hint.join(' '), "Open Kelvoy to load your calendar.");
        EXPECT_TRUE(drawing.find("header.weekday"));
        EXPECT_TRUE(drawing.links.isEmpty());
    }
}

TEST(WidgetFace, CountdownSizes)
{
    WidgetSnapshot snap = friday();
    // At 9:20 the standup is in progress and is the focus, with nothing besides it.
    EXPECT_EQ(points(face(WidgetFace::Size::medium, snap, at(9, 20)).body(), "gap.number"), 26);
    // At 10:35 the leave-by has passed: the meeting is the focus and a call in progress is during.
    snap.items.append(call("a:sync", at(10, 15), 60));
    // The medium countdown drops from 26 to 22 pixels when the line about the event in progress
    // has to fit as well.
    const WidgetDrawing medium = face(WidgetFace::Size::medium, snap, at(10, 35)).body();
    EXPECT_EQ(points(medium, "gap.number"), 22);
    EXPECT_EQ(text(medium, "gap.number"), "Leave");
    // call() uses the id as the title. The end time is left out of the comparison.
    EXPECT_TRUE(text(medium, "during").startsWith("Now: a:sync until "));
    EXPECT_EQ(points(face(WidgetFace::Size::large, snap, at(10, 35)).body(), "gap.number"), 36);
    // Unlike the medium face, the small one stays at 26 with the same call in progress.
    EXPECT_EQ(points(face(WidgetFace::Size::small, snap, at(10, 35)).body(), "gap.number"), 26);
}

TEST(WidgetFace, FocusDetailsAndAllDay)
{
    const WidgetSnapshot snap = friday();
    const WidgetDrawing large = face(WidgetFace::Size::large, snap, at(10, 0)).body();
    // The place is cut at its first comma, so the street is gone. Start and end fall on different
    // sides of noon, so each has its own AM or PM.
    EXPECT_EQ(text(large, "meta"), "11:00 AM–12:00 PM · Hotel");
    EXPECT_EQ(text(large, "allDay"), "Stay at Hotel Vancouver");
    const WidgetDrawing small = face(WidgetFace::Size::small, snap, at(9, 0)).body();
    // Both times are in the morning, so AM is written once, after the end.
    EXPECT_EQ(text(small, "meta"), "9:10–9:25 AM · Meet");
    // A focus tomorrow: the day name leads.
    const WidgetDrawing evening = face(WidgetFace::Size::medium, snapshot({item("x", at(9, 0, 0, 26), 30)}), at(21, 0)).body();
    EXPECT_EQ(text(evening, "meta"), "Tomorrow, 9:00–9:30 AM");
    EXPECT_EQ(text(evening, "row.none"), "No more events");
    EXPECT_EQ(WidgetFace::allDayLine({"A"}), "A");
    EXPECT_EQ(WidgetFace::allDayLine({"A", "B"}), "A · B");
    // At most two titles are named and the rest are counted: five titles give two names and "+3
    // more".
    EXPECT_EQ(WidgetFace::allDayLine({"A", "B", "C", "D", "E"}), "A · B · +3 more");
}

TEST(WidgetFace, Capsule)
{
    const WidgetSnapshot snap = friday();
    // The standup is ten minutes away, inside the fifteen minutes in which a call can be joined.
    const WidgetDrawing join = face(WidgetFace::Size::small, snap, at(9, 0)).body();
    EXPECT_EQ(text(join, "capsule.words"), "Join");
    const QRectF pill = join.find("capsule")->bounds;
    EXPECT_DOUBLE_EQ(pill.height(), 28);
    EXPECT_DOUBLE_EQ(pill.width(), WidgetSizes::content(WidgetSize::small).width());
    // linkAt() looks a link up by position, here the middle of the pill. The colon and slash of
    // "a:standup/1" arrive as %3A and %2F.
    EXPECT_EQ(join.linkAt(pill.center()), "kelvoy://join?id=a%3Astandup%2F1");

    const WidgetDrawing leave = face(WidgetFace::Size::medium, snap, at(10, 20)).body();
    EXPECT_EQ(text(leave, "capsule.words"), "Leave by 10:30 AM");
    EXPECT_DOUBLE_EQ(leave.find("capsule")->bounds.height(), 24);
    // Dots are escaped too, as %2E.
    EXPECT_EQ(leave.linkAt(leave.find("capsule")->bounds.center()),
              "kelvoy://directions?id=g%3Ame%40example%2Eorg%3Areview");
    EXPECT_EQ(text(face(WidgetFace::Size::large, snap, at(10, 31)).body(), "capsule.words"), "Leave now");

    // Colour form: the phase's colour; monochrome: ink at 0.22 with a border at 0.85.
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(at(9, 10)), Sky::sunTimes(at(9, 10)));
    // The colour belongs to 9:10, when the call starts, and not to 9:00, the moment the face is
    // drawn for.
    EXPECT_EQ(join.find("capsule")->color, qColor(phase));
    EXPECT_EQ(join.find("capsule.words")->color, inkOn(phase));
    WidgetFace tinted = face(WidgetFace::Size::small, snap, at(9, 0));
    tinted.tinted = true;
    WidgetFace accented = face(WidgetFace::Size::small, snap, at(9, 0));
    accented.fullColor = false;
    // Either setting alone is enough to switch to the monochrome form.
    for (const WidgetFace& mono : {tinted, accented}) {
        const WidgetDrawing drawing = mono.body();
        const auto* capsule = drawing.find("capsule");
        QColor fill = qColor(Palette::day.ink);
        fill.setAlphaF(0.22f);
        QColor border = qColor(Palette::day.ink);
        border.setAlphaF(0.85f);
        EXPECT_EQ(capsule->color, fill);
        EXPECT_EQ(capsule->border, border);
        EXPECT_EQ(drawing.find("capsule.words")->color, qColor(Palette::day.ink));
    }
    keep(tinted, "small-tinted");
}

TEST(WidgetFace, RowsAndTheirLinks)
{
    const WidgetSnapshot snap = friday();
    const WidgetDrawing large = face(WidgetFace::Size::large, snap, at(9, 0)).body();
    QStringList titles;
    for (const auto* mark : large.all("row.title"))
        titles.append(mark->text);
    // The standup is the focus and has no row of its own. Brunch closes the list from the next
    // day.
    EXPECT_EQ(titles, QStringList({"Quarterly review with the board", "Lunch with Sam", "Design crit", "Brunch"}));
    // Counted from the standup's end at 9:25 to the review at 11:00, which is 95 minutes.
    EXPECT_EQ(text(large, "row.free"), "1h 35m free");
    EXPECT_EQ(text(large, "row.turnover"), "Tomorrow");
    const auto* lunch = large.all("row.title")[1];
    EXPECT_EQ(large.linkAt(lunch->bounds.center()), "kelvoy://week?id=a%3Alunch");

    WidgetFace picture = face(WidgetFace::Size::large, snap, at(9, 0));
    // A face marked as a snapshot is drawn as a still picture and carries no links.
    picture.snapshot = true;
    EXPECT_TRUE(picture.body().links.isEmpty());
}

TEST(WidgetFace, RowTitleWeights)
{
    // item() leaves usual unset. Here it is set to false, then to true below, because the three
    // states are styled differently.
    auto unusual = item("odd", at(9, 30), 30);
    unusual.usual = false;
    auto usual = item("usual", at(9, 40), 30);
    usual.usual = true;
    // The first item becomes the focus, so the four rows begin with the unusual one.
    const WidgetSnapshot snap = snapshot({item("f", at(9, 10), 10), unusual, usual, item("soon", at(10, 59), 5),
                                          item("far", at(11, 0), 5)});
    const WidgetDrawing drawing = face(WidgetFace::Size::large, snap, at(9, 0)).body();
    const auto titles = drawing.all("row.title");
    ASSERT_EQ(titles.size(), 4);
    EXPECT_EQ(titles[0]->style->font().weight(), QFont::Medium);
    EXPECT_EQ(titles[1]->color, qColor(Palette::day.quiet));
    EXPECT_EQ(titles[2]->style->font().pixelSize(), 12); // 119 minutes away
    EXPECT_EQ(titles[3]->style->font().pixelSize(), 11); // 120 minutes away
    // Distance changes the size only. The quiet colour comes from being usual.
    EXPECT_EQ(titles[3]->color, qColor(Palette::day.ink));
}

TEST(WidgetFace, LinksRoundTripThroughTheShell)
{
    // Slashes, an at sign, a tilde, spaces and letters outside ASCII: each would be changed or
    // split if it were not escaped.
    const QString ids[] = {"a:team/1", "g:me@example.org:abc_1-2.3~4", QString::fromUtf8("a:Café ☕ 7"), "x:y/1"};
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        // Strict mode makes the URL invalid where the tolerant default would repair bad escaping.
        const QUrl join(WidgetLinks::join(id), QUrl::StrictMode);
        ASSERT_TRUE(join.isValid());
        EXPECT_EQ(Links::route(join), (Links::Route{Links::Route::Action::join, id}));
        EXPECT_EQ(Links::route(QUrl(WidgetLinks::directions(id))).id, id);
        EXPECT_EQ(Links::route(QUrl(WidgetLinks::week(id))).action, Links::Route::Action::week);
    }
}
