/*
 * Builds the bar's row of child widgets once and afterwards rewrites their texts, colours and
 * tooltips from the current inputs. The constructor runs build() before refresh(), because
 * refresh() reaches into the widgets and the layout that build() makes; new inputs and resizes
 * come back through refresh(). The paging, mode and New event buttons just run the owner's
 * callbacks, and what they show changes when the owner hands in new inputs. The copy note has its
 * own path: copied() sets the text, a Blend moves the opacity, and a timer takes the note away.
 */
#include "week/week_bar.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/sky.h"
#include "ui/blend.h"
#include "ui/colors.h"
#include "ui/text_fit.h"
#include "ui/window_palette.h"
#include "week/bar_arrow.h"
#include "week/bar_button.h"
#include "week/week_bar_title.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

namespace {

constexpr int rowSpacing = 12;
constexpr int trailingInset = 12;
constexpr double noteSeconds = 1.8;

// Shared by the note's size hint and its painting, so the measured width is the drawn one. Built
// on first use, not during static initialisation, when no application object exists yet.
const TextStyle& noteStyle()
{
    static const TextStyle style = TextStyle::system(12);
    return style;
}

// The copy note, faded in and out by its opacity.
class NoteView final : public QWidget {
public:
    QString text;
    qreal opacity = 0;
    QColor color;

    explicit NoteView(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The width follows the text, so whoever changes the text must call updateGeometry() for
        // the row to make room, as copied() does.
        return {int(TextFit::roundedWidth(noteStyle(), text)), int(std::ceil(noteStyle().height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity);
        painter.setPen(color);
        noteStyle().draw(painter, QPointF(0, (height() - noteStyle().height()) / 2 + noteStyle().ascent()), text);
    }
};

QColor faded(QColor color, float opacity)
{
    color.setAlphaF(opacity);
    return color;
}

QString formatted(Date date, const char* pattern)
{
    return Formats::current().format(date, QString::fromLatin1(pattern));
}

} // namespace

WeekBar::WeekBar(Inputs inputs, Actions actions, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , actions_(std::move(actions))
{
    setFixedHeight(barHeight);
    setAutoFillBackground(false);
    build();
    refresh();
}

WeekBar::~WeekBar() = default;

QString WeekBar::title(Date weekStart, Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date last = calendar.addingDays(weekStart, 6);
    const QDate first = calendar.localDate(weekStart);
    const QDate end = calendar.localDate(last);
    const bool sameMonth = first.month() == end.month() && first.year() == end.year();
    QString text = sameMonth ? formatted(weekStart, "MMMM d") + QStringLiteral(" to ") + formatted(last, "d")
                             : formatted(weekStart, "MMM d") + QStringLiteral(" to ") + formatted(last, "MMM d");
    // The last day's year decides: in December 2025 the week from December 29 reads "Dec 29 to Jan
    // 4, 2026".
    if (end.year() != calendar.localDate(now).year())
        text += QStringLiteral(", ") + QString::number(end.year());
    return text;
}

int WeekBar::weekNumber(Date weekStart)
{
    // Date counts in seconds, so this steps one day on. For a week that starts on a Sunday the
    // number is that of its Monday.
    return formatted(weekStart + 86'400, "w").toInt();
}

QString WeekBar::away(int offset, Mode mode)
{
    // In week mode the offset counts days, and whole multiples of seven turn into weeks: 14 gives
    // "2 weeks ahead", 10 gives "10 days ahead", -7 gives "1 week back". Zero would read as
    // "back", so refresh() asks only for other offsets.
    int n = std::abs(offset);
    QString unit;
    switch (mode) {
    case Mode::week:
        unit = n % 7 == 0 ? QStringLiteral("week") : QStringLiteral("day");
        n = n % 7 == 0 ? n / 7 : n;
        break;
    case Mode::month: unit = QStringLiteral("month"); break;
    case Mode::year: unit = QStringLiteral("year"); break;
    }
    return QStringLiteral("%1 %2%3 %4")
        .arg(n)
        .arg(unit, n == 1 ? QString() : QStringLiteral("s"), offset > 0 ? QStringLiteral("ahead") : QStringLiteral("back"));
}

std::pair<QString, QString> WeekBar::split(const QString& headline)
{
    // The lookahead leaves the opening word out of the match, so it stays with the rest. The
    // closing \b demands a whole word: "Nowhere" does not split the headline as "Now" does.
    static const QRegularExpression boundary(
        QStringLiteral("\\. (?=(Now|Next|Later|Trip|No more|Moved|Cancelled)\\b)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = boundary.match(headline);
    if (!match.hasMatch())
        return {headline, {}};
    // The match swallows the full stop and the space, so the stop is put back on the lead: "A.
    // Next B" gives "A." and "Next B".
    return {headline.left(match.capturedStart()) + QLatin1Char('.'), headline.mid(match.capturedEnd())};
}

QString WeekBar::copyNote(int count)
{
    if (count == 0)
        return QStringLiteral("No free time to copy");
    return QStringLiteral("Copied %1 free %2").arg(count).arg(count == 1 ? QStringLiteral("time") : QStringLiteral("times"));
}

// Hides QWidget::palette(): the bar's colours follow the `now` of its inputs. build() already
// calls this, so inputs_ must be set before it runs.
Palette WeekBar::palette() const
{
    return Palette::at(inputs_.now);
}

void WeekBar::build()
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(rowSpacing);
    titleView_ = new WeekBarTitle(this);
    titleView_->onHeadline = [this] { actions_.onHeadline(); };
    noteView_ = new NoteView(this);
    noteView_->hide();
    row->addWidget(titleView_);
    row->addWidget(noteView_);
    // Takes up the spare width, which holds the title and the note at the leading side and the
    // controls at the trailing side.
    row->addSpacerItem(new QSpacerItem(rowSpacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(modes_ = buildModes());
    newEvent_ = new BarButton({}, 12, this);
    newEvent_->setToolTip(QStringLiteral("Add an event by typing it  Ctrl+K"));
    connect(newEvent_, &QAbstractButton::clicked, this, [this] { actions_.onNew(); });
    row->addWidget(newEvent_);
    row->addWidget(buildPaging());
    buildMore();
    row->addWidget(moreButton_);
    settings_ = new BarArrow(QStringLiteral("gearshape"), QStringLiteral("Settings  Ctrl+,"), palette(),
                             [this] { actions_.onSettings(); }, this);
    row->addWidget(settings_);
    noteFade_ = new Blend(Blend::easeOut(), this);
    connect(noteFade_, &Blend::stepped, this, [this] {
        auto* view = static_cast<NoteView*>(noteView_);
        // The header knows the view as a plain QWidget; the cast holds because build() makes it a
        // NoteView and nothing replaces it.
        view->opacity = noteFade_->between(noteFrom_, noteTo_);
        view->update();
    });
    connect(noteFade_, &Blend::finished, this, [this] {
        // A fade in ends here too, but with note_ set. Only after a fade out is the view hidden,
        // which also gives its place in the row back.
        if (!note_)
            noteView_->hide();
    });
}

QWidget* WeekBar::buildModes()
{
    auto* modes = new QWidget(this);
    modes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(modes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The buttons are appended in the order of WeekModes::all(); refresh() pairs button and mode
    // by index and relies on that.
    for (const Mode mode : WeekModes::all()) {
        auto* button = new BarButton({}, 8, modes);
        connect(button, &QAbstractButton::clicked, this, [this, mode] { actions_.onMode(mode); });
        row->addWidget(button);
        modeButtons_.append(button);
    }
    return modes;
}

QWidget* WeekBar::buildPaging()
{
    paging_ = new CapsuleGroup(this);
    prev_ = new BarArrow(QStringLiteral("chevron.left"), QStringLiteral("Last week  Ctrl+←"), palette(),
                         [this] { actions_.onPrev(); }, paging_);
    today_ = new BarButton({}, 4, paging_);
    connect(today_, &QAbstractButton::clicked, this, [this] { actions_.onToday(); });
    next_ = new BarArrow(QStringLiteral("chevron.right"), QStringLiteral("Next week  Ctrl+→"), palette(),
                         [this] { actions_.onNext(); }, paging_);
    // The casts give the braced list one element type, which the range loop needs.
    for (QWidget* part : {static_cast<QWidget*>(prev_), static_cast<QWidget*>(today_), static_cast<QWidget*>(next_)})
        paging_->layout()->addWidget(part);
    return paging_;
}

void WeekBar::buildMore()
{
    moreButton_ = new BarButton({}, 0, this);
    moreButton_->setFixedSide(BarArrow::side);
    moreButton_->setToolTip(QStringLiteral("More"));
    moreButton_->setAccessibleName(QStringLiteral("More"));
    more_ = new QMenu(this);
    connect(moreButton_, &QAbstractButton::clicked, this, [this] {
        // In a snapshot the button is drawn but opens nothing; refresh() drops its tooltip to
        // match.
        if (inputs_.snapshot)
            return;
        // Filled afresh at each opening, so the entries reflect the inputs of that moment.
        refreshMenu();
        more_->popup(moreButton_->mapToGlobal(QPoint(0, moreButton_->height())));
    });
}

void WeekBar::refreshMenu()
{
    // clear() deletes the actions the menu owns, so repeated openings do not pile up entries.
    more_->clear();
    // The callback's return value is the count the note reports; 0 gives the "No free time"
    // wording.
    more_->addAction(QStringLiteral("Copy my free time"), this, [this] { copied(actions_.onShare()); });
    more_->addAction(QStringLiteral("Open today's panel   Ctrl+Alt+P"), this, [this] { actions_.onPanel(); });
    if (inputs_.iconHidden) {
        more_->addSeparator();
        more_->addAction(QStringLiteral("No tray shows the icon, so Ctrl+Alt+P opens the panel."))->setEnabled(false);
    }
}

void WeekBar::setInputs(Inputs inputs)
{
    inputs_ = std::move(inputs);
    refresh();
}

// Safe to repeat at any time after build(): it derives everything from inputs_ and the present
// width and makes no widgets.
void WeekBar::refresh()
{
    const Palette pal = palette();
    const QColor ink = qColor(pal.ink);
    const QColor quiet = qColor(pal.quiet);
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setContentsMargins(int(std::lround(inputs_.leadingInset)), 0, trailingInset, 0);

    const QString weekTitle = title(inputs_.weekStart, inputs_.now);
    const QString weekLabel = QStringLiteral("Week %1").arg(weekNumber(inputs_.weekStart));
    titleView_->setContent({inputs_.heading, inputs_.headline, weekTitle, weekLabel, isWide(), pal});
    // The tooltip supplies what the title may leave out: the uncut headline with the dates and
    // week number, or the week number alone beside plain dates. A fixed heading gets none, and the
    // empty string also clears one set earlier.
    if (inputs_.heading)
        titleView_->setToolTip({});
    else if (inputs_.headline)
        titleView_->setToolTip(*inputs_.headline + QLatin1Char('\n') + weekTitle + QStringLiteral(", week ")
                               + QString::number(weekNumber(inputs_.weekStart)));
    else
        titleView_->setToolTip(weekLabel);

    static_cast<NoteView*>(noteView_)->color = quiet;
    modes_->setVisible(inputs_.showsModes);
    for (qsizetype i = 0; i < modeButtons_.size(); ++i) {
        const Mode mode = WeekModes::all()[i];
        const bool current = mode == inputs_.mode;
        modeButtons_[i]->setParts({{WeekModes::rawValue(mode),
                                    TextStyle::system(13, current ? QFont::DemiBold : QFont::Normal),
                                    current ? ink : quiet}});
    }

    QList<PlainButton::Part> newParts {{QStringLiteral("plus"), TextStyle::system(10, QFont::DemiBold), ink, true},
                                       {QStringLiteral("New event"), TextStyle::system(13, QFont::Medium), ink}};
    // The shortcut hint costs width, so it shows from 900 points up; the tooltip names the
    // shortcut at any width.
    if (isWide())
        newParts.append({QStringLiteral("Ctrl+K"), TextStyle::system(11), quiet});
    newEvent_->setParts(newParts);
    newEvent_->setOutline(faded(ink, 0.12f));
    paging_->setOutline(faded(ink, 0.12f));

    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(inputs_.now), Sky::sunTimes(inputs_.now));
    // Today stands in plain ink while the page is at today, and takes the accent of the present
    // phase of the day once there is somewhere to go back to.
    const QColor todayColor = inputs_.offset == 0 ? ink : qColor(phase.accent(pal));
    today_->setParts({{QStringLiteral("Today"), TextStyle::system(13, QFont::Medium), todayColor}});
    today_->setToolTip(inputs_.offset == 0 ? QStringLiteral("Today  Ctrl+T")
                                           : away(inputs_.offset, inputs_.mode) + QStringLiteral(". Back to today  Ctrl+T"));
    moreButton_->setParts({{QStringLiteral("ellipsis"), TextStyle::system(13, QFont::Medium), ink, true}});
    moreButton_->setToolTip(inputs_.snapshot ? QString() : QStringLiteral("More"));
    // The arrows were given the palette of the moment they were built, so a later `now` has to
    // reach them here.
    for (BarArrow* arrow : {prev_, next_, settings_})
        arrow->setPalette(pal);
    // A menu is a window of its own, which takes no colours from the bar.
    more_->setPalette(windowPalette(pal));
    // The title picks its wording from the width the row leaves it, so the row is laid out now.
    row->activate();
    update();
}

void WeekBar::copied(int count)
{
    // note_ is set before the fade starts, so that the end of the fade finds it and leaves the
    // view showing.
    note_ = copyNote(count);
    auto* view = static_cast<NoteView*>(noteView_);
    view->text = *note_;
    view->show();
    // The new text has another width, and the layout goes on using the old size hint until told.
    view->updateGeometry();
    fadeNote(1, 0.2);
    // Each copy clears whatever note shows then; none of these is cancelled.
    QTimer::singleShot(int(noteSeconds * 1000), this, [this] {
        // Emptied before the fade out, because the handler at the end of the fade hides the view
        // only when no note is set.
        note_.reset();
        fadeNote(0, 0.3);
    });
}

void WeekBar::fadeNote(qreal to, double seconds)
{
    // Starts from the opacity reached so far, so a fade that interrupts another goes on without a
    // jump: a fade in cut off at 0.6 fades out from 0.6.
    noteFrom_ = static_cast<NoteView*>(noteView_)->opacity;
    noteTo_ = to;
    noteFade_->start(seconds);
}

void WeekBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qColor(palette().paper));
}

void WeekBar::resizeEvent(QResizeEvent* event)
{
    // A resize can cross the 900-point limit, which changes the title's wording and the New event
    // button, so the contents are worked out again and not just repainted.
    QWidget::resizeEvent(event);
    refresh();
}
