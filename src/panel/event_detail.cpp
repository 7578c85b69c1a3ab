/*
 * Shows one event as a card with three faces: its details, an editor and a question before
 * deleting. rebuild throws the current face away and makes the one effectiveMode names, so
 * anything that must outlast a rebuild lives in members: the drafts title_, start_ and end_, the
 * scope_ of a series change, working_ and problem_. Buttons change those members and then call
 * switchTo, leave, save or removeEvent. The last two run as coroutines that rebuild once to show
 * progress, wait for the store, and end in fields_.done or in another rebuild that shows the
 * problem.
 */
#include "panel/event_detail.h"

#include "base/formats.h"
#include "base/log.h"
#include "core/join_engine.h"
#include "core/time_text.h"
#include "panel/answer_row.h"
#include "panel/event_menu.h"
#include "platform/location/location.h"
#include "reading/horizon.h"
#include "reading/travel.h"
#include "store/store.h"
#include "ui/choice.h"
#include "ui/colors.h"
#include "ui/fill_button.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"
#include "ui/settings_label.h"
#include "ui/text_fit.h"

#include <QClipboard>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int cardWidth = 300;
constexpr int inset = 16;
constexpr int itemGap = 12;
constexpr qsizetype peopleShown = 6;
// The least length a saved event gets, in the unit that adding to a Date takes; savedEnd applies
// it.
constexpr double shortest = 300;

// The box's layout is always a QVBoxLayout, which the callers rely on when they cast layout() back
// to add their lines.
QWidget* stack(QWidget* parent, int spacing)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

QHBoxLayout* row(QVBoxLayout& column, int spacing)
{
    // Created without a parent; addLayout hands it to the column.
    auto* line = new QHBoxLayout;
    line->setSpacing(spacing);
    column.addLayout(line);
    return line;
}

QString trimmedTitle(const CalEvent& event)
{
    const QString title = event->title.trimmed();
    return title.isEmpty() ? QStringLiteral("No title") : title;
}

QString personName(const CalEvent::Person& person)
{
    // The name comes first, then the email, and "Someone" when the event gives neither.
    return person.name.value_or(person.email.value_or(QStringLiteral("Someone")));
}

} // namespace

EventDetail::EventDetail(Fields fields, Store& store, Travel& travel, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , store_(store)
    , travel_(travel)
    , pal_(Palette::at(fields_.now))
    , phase_(Sky::phase(Sky::minuteOfDay(fields_.event->start), Sky::sunTimes(fields_.event->start)))
    , title_(fields_.event->title)
    , start_(fields_.event->start)
    , end_(fields_.event->end)
{
    setFixedWidth(cardWidth);
    // Lets the card itself take the keyboard, which keyPressEvent needs for the delete keys.
    setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Comes last, since rebuild puts the body into the outer layout made just above.
    rebuild();
}

QSize EventDetail::sizeHint() const
{
    // The layout's own hint is as wide as its lines would like, and its wrapped lines as high as
    // at that width: a long title wrapped at the card's width would be cut.
    const int height = heightForWidth(cardWidth);
    // heightForWidth is negative when nothing in the layout depends on the width; the plain hint's
    // height then serves.
    return {cardWidth, height >= 0 ? height : QWidget::sizeHint().height()};
}

QString EventDetail::toldWho(const CalEvent& event)
{
    // One guest is named and more are counted, as in "3 people". The editor asks for this only
    // when there are guests.
    const QList<CalEvent::Person> others = event.others();
    if (others.size() == 1)
        return others.first().first();
    return QString::number(others.size()) + QStringLiteral(" people");
}

QString EventDetail::consequence(const CalEvent& event, const QString& scope)
{
    // For "future" with guests this reads "This removes this one and every one after it from your
    // calendar and notifies the guests." A scope other than "future" gives the wording for a
    // single event.
    return QStringLiteral("This removes ")
        + (scope == QStringLiteral("future") ? QStringLiteral("this one and every one after it") : QStringLiteral("it"))
        + QStringLiteral(" from your calendar")
        + (event.others().isEmpty() ? QStringLiteral(".") : QStringLiteral(" and notifies the guests."));
}

Date EventDetail::savedEnd(Date start, Date end)
{
    // With a start at 1000, an end at 1200 becomes 1300 and an end at 1500 stays. An end before
    // the start is lifted the same way.
    return start + shortest >= end ? start + shortest : end;
}

void EventDetail::rebuild()
{
    // The old items go later: the button whose click asked for this may still be running.
    if (body_) {
        // Hidden at once, the old body takes no room in the outer layout and its buttons'
        // shortcuts stop answering, although it is deleted only later.
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    column_ = new QVBoxLayout(body_);
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(itemGap);
    layout()->addWidget(body_);
    switch (effectiveMode()) {
    case Mode::view:
        addDetails();
        break;
    case Mode::edit:
        addEditor();
        break;
    case Mode::remove:
        addRemover();
        break;
    }
    // Added whichever face is up, so a problem stands under the buttons the user just pressed.
    addProblem();
    // Extra height goes below the items. (Aligning the layout to the top instead would hold it
    // to its hint's height, which counts a wrapped title's lines at a wider width than the card's.)
    column_->addStretch();
    // A hidden child counts for nothing in a layout, so the new body has to be shown before
    // adjustSize measures the card.
    body_->show();
    adjustSize();
}

void EventDetail::switchTo(Mode mode)
{
    current_ = mode;
    rebuild();
}

// Leaving the mode the card was opened in finishes the card; leaving another goes back to view.
void EventDetail::leave(Mode mode)
{
    // A card opened straight into the editor or the delete question has no details face to return
    // to, so cancelling there ends it.
    if (fields_.mode == mode)
        fields_.done();
    else
        switchTo(Mode::view);
}

QLabel* EventDetail::addText(const QString& text, int points, QColor color, bool wraps)
{
    QLabel* label = settingsLabel(text, TextStyle::system(points), color, wraps, body_);
    column_->addWidget(label);
    return label;
}

void EventDetail::addDetails()
{
    // Each of these steps adds nothing when the event has nothing for it, so the card closes up
    // without gaps. The header and the buttons at the end are there for every event.
    addHeader();
    addAnswerOrAction();
    addLink();
    if (const std::optional<QString> place = Travel::place(fields_.event))
        addText(*place, 13, qColor(pal_.ink));
    addAlert();
    addPeople();
    addNote();
    auto* hair = new QWidget(body_);
    hair->setFixedHeight(1);
    // A bare QWidget paints nothing by itself; with the fill on it paints its palette's Window
    // colour, which is set to the hairline's below.
    hair->setAutoFillBackground(true);
    QPalette colors = hair->palette();
    colors.setColor(QPalette::Window, qColor(pal_.hair));
    hair->setPalette(colors);
    column_->addWidget(hair);
    addViewButtons();
}

void EventDetail::addHeader()
{
    const CalEvent& event = fields_.event;
    QWidget* header = stack(body_, 4);
    auto* lines = static_cast<QVBoxLayout*>(header->layout());
    lines->addWidget(settingsLabel(trimmedTitle(event), TextStyle::serif(17), qColor(pal_.ink), true, header));
    const QString when = event->isAllDay
        ? QStringLiteral("All day")
        : Formats::current().formatSkeleton(event->start, QStringLiteral("EEEEdMMMM")) + QStringLiteral(", ")
            + TimeText::range(event->start, event->end);
    lines->addWidget(settingsLabel(when, TextStyle::system(12).tabular(), qColor(pal_.quiet), true, header));
    lines->addLayout(calendarLine(*header));
    column_->addWidget(header);
}

// One line that never wraps: the calendar's name, then the account's cut in the middle (an
// address keeps its start and its domain), both within the card so the title keeps its width.
// A long name leaves the account at least half the line.
QHBoxLayout* EventDetail::calendarLine(QWidget& header) const
{
    const CalEvent& event = fields_.event;
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    const TextStyle nameStyle = TextStyle::system(12, QFont::Medium);
    const TextStyle accountStyle = TextStyle::system(12);
    const QString dot = QStringLiteral(" · ");
    // An account that merely repeats the calendar's name is left out, and the name then gets the
    // whole line.
    const bool hasAccount = event->account && *event->account != event->calendarName;
    const qreal room = cardWidth - 2 * inset;
    // The room is 300 - 32 = 268. If the dot and account need 90, the name may take 178; if they
    // need 200, the remaining 68 is less than half, so the name may take 134.
    const qreal nameRoom =
        hasAccount ? std::max(room - TextFit::roundedWidth(accountStyle, dot + *event->account), room / 2) : room;
    const QString name = TextFit::elided(event->calendarName, nameStyle, nameRoom, Qt::ElideRight);
    line->addWidget(settingsLabel(name, nameStyle, qColor(fields_.shape, pal_.isNight), false, &header));
    if (hasAccount) {
        // Measured from the name as it was cut, not from its allowance: a name of 100 and a dot of
        // 10 leave the account 158 of the 268.
        const qreal left = room - TextFit::roundedWidth(nameStyle, name) - TextFit::roundedWidth(accountStyle, dot);
        QLabel* shown = settingsLabel(dot + TextFit::elided(*event->account, accountStyle, left, Qt::ElideMiddle),
                                      accountStyle, qColor(pal_.quiet), false, &header);
        // What rounding leaves over is cut rather than let it widen the card.
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(shown, 1);
    }
    line->addStretch();
    return line;
}

void EventDetail::addAnswerOrAction()
{
    const NextAction& action = fields_.action;
    // There are three cases: no action adds no row at all, an invitation gets the answer buttons,
    // and everything else becomes one pill with the action's own label.
    if (action.is<NextAction::None>())
        return;
    auto* line = row(*column_, 0);
    if (action.is<NextAction::Answer>()) {
        line->addWidget(new AnswerRow(phase_, pal_, fields_.answer, body_));
    } else {
        auto* button = new PillButton(TextStyle::system(12), {}, body_);
        button->setLabel(action.label());
        FillButton{qColor(phase_), true, inkOn(phase_)}.apply(*button);
        // The callback and the action are copied into the handler, so it does not lean on the
        // local reference, which ends with this method.
        connect(button, &PillButton::clicked, this, [act = fields_.act, action] { act(action); });
        line->addWidget(button);
    }
    line->addStretch();
}

void EventDetail::addLink()
{
    // A call shows the name of its service and any other link just the word "Link"; the address
    // itself is only copied, not shown.
    const std::optional<MeetingLink> link = JoinEngine::link(fields_.event);
    if (!link)
        return;
    auto* line = row(*column_, 8);
    line->addWidget(settingsLabel(link->isCall ? link->service : QStringLiteral("Link"), TextStyle::system(13),
                                  qColor(pal_.ink), false, body_));
    line->addStretch();
    auto* copy = new PlainButton({{QStringLiteral("Copy link"), TextStyle::system(13, QFont::Medium),
                                   qColor(phase_.accent(pal_))}}, body_);
    connect(copy, &PlainButton::clicked, this, [url = link->url] {
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(url.toString());
    });
    line->addWidget(copy);
}

void EventDetail::addAlert()
{
    const CalEvent& event = fields_.event;
    // An all-day event, or one that has started by the card's own `now`, gets no alert block. An
    // event starting exactly at `now` counts as started.
    if (event->isAllDay || event->start <= fields_.now)
        return;
    // A plan given in the fields wins; otherwise it is worked out from the user's rhythm and the
    // trip to the event.
    const Alerts::Plan plan = fields_.plan.value_or(
        Alerts::plan(event, fields_.now, store_.rhythm(), travel_.trip(event, fields_.now)));
    QWidget* block = stack(body_, 2);
    auto* lines = static_cast<QVBoxLayout*>(block->layout());
    QLabel* kicker = settingsLabel(QStringLiteral("Alert"), TextStyle::kicker(), qColor(phase_.accent(pal_)), false, block);
    lines->addWidget(kicker);
    lines->addSpacing(2);
    lines->addWidget(settingsLabel(plan.words, TextStyle::system(13), qColor(pal_.ink), true, block));
    if (plan.why)
        lines->addWidget(settingsLabel(*plan.why, TextStyle::system(12), qColor(pal_.quiet), true, block));
    if (plan.wantsLocation) {
        lines->addSpacing(4);
        auto* button = new PillButton(TextStyle::system(12), {}, block);
        button->setLabel(QStringLiteral("Turn on location"));
        LineButton{qColor(pal_.ink), true, qColor(pal_.hair)}.apply(*button);
        // A position is requested only while the permission is still undecided. Once it has been
        // settled, the click just writes a hint to the log.
        connect(button, &PillButton::clicked, this, [this] {
            Location& location = travel_.location();
            if (location.status() == Location::Status::notDetermined)
                location.requestFix();
            else
                Log::write(QStringLiteral("Location is off; switch it on in the desktop's privacy settings."));
        });
        lines->addWidget(button, 0, Qt::AlignLeft);
    }
    column_->addWidget(block);
}

void EventDetail::addPeople()
{
    const QList<CalEvent::Person> others = fields_.event.others();
    if (others.isEmpty())
        return;
    QWidget* block = stack(body_, 2);
    auto* lines = static_cast<QVBoxLayout*>(block->layout());
    lines->addWidget(settingsLabel(QStringLiteral("People"), TextStyle::kicker(), qColor(phase_.accent(pal_)), false, block));
    lines->addSpacing(2);
    // With nine guests, six are listed and the line below says "and 3 more". With six or fewer
    // that line is left out.
    for (const CalEvent::Person& person : others.mid(0, peopleShown))
        lines->addWidget(settingsLabel(personName(person), TextStyle::system(13), qColor(pal_.ink), false, block));
    if (others.size() > peopleShown)
        lines->addWidget(settingsLabel(QStringLiteral("and %1 more").arg(others.size() - peopleShown),
                                       TextStyle::system(12), qColor(pal_.quiet), false, block));
    column_->addWidget(block);
}

void EventDetail::addNote()
{
    // Only the first line of the notes is shown, and without one the tinted box is not made
    // either.
    const std::optional<QString> line = Horizon::firstLine(fields_.event->notes);
    if (!line)
        return;
    QLabel* note = addText(*line, 13, qColor(pal_.ink));
    // The style sheet below selects by this name, so the two have to match or the box loses its
    // fill and round corners.
    note->setObjectName(QStringLiteral("note"));
    note->setContentsMargins(12, 12, 12, 12);
    QColor fill = qColor(phase_);
    fill.setAlphaF(pal_.isNight ? 0.18 : 0.08);
    // The colour is written with its alpha, because the default form of name() drops it and the
    // faint tint would turn solid.
    note->setStyleSheet(QStringLiteral("QLabel#note { background: %1; border-radius: 8px; }").arg(fill.name(QColor::HexArgb)));
}

void EventDetail::addViewButtons()
{
    const CalEvent& event = fields_.event;
    const bool editable = store_.canEdit(event);
    auto* line = row(*column_, 16);
    const auto button = [this](const QString& words, QColor color) {
        return new PlainButton({{words, TextStyle::system(13, QFont::Medium), color}}, body_);
    };
    const QColor accent = qColor(phase_.accent(pal_));
    // Editing needs an event with times, as the editor's fields hold a date and a time. Delete
    // further down asks only that the event can be edited, so all-day events offer it too.
    if (!event->isAllDay && editable) {
        PlainButton* edit = button(QStringLiteral("Edit"), accent);
        connect(edit, &PlainButton::clicked, this, [this] { switchTo(Mode::edit); });
        line->addWidget(edit);
    }
    const QString elsewhere = event->source == CalEvent::Source::google ? QStringLiteral("Open in Google")
                                                                        : EventMenu::elsewhereTitle(event);
    PlainButton* open = button(elsewhere, accent);
    connect(open, &PlainButton::clicked, this, [this] { store_.openElsewhere(fields_.event); });
    line->addWidget(open);
    line->addStretch();
    if (editable) {
        PlainButton* remove = button(QStringLiteral("Delete"), qColor(Ink::warm));
        connect(remove, &PlainButton::clicked, this, [this] { switchTo(Mode::remove); });
        line->addWidget(remove);
    }
}

void EventDetail::addEditor()
{
    column_->addWidget(settingsLabel(QStringLiteral("Edit"), TextStyle::kicker(), qColor(phase_.accent(pal_)), false, body_));
    auto* title = new QLineEdit(title_, body_);
    title->setPlaceholderText(QStringLiteral("Title"));
    title->setAccessibleName(QStringLiteral("Title"));
    title->setFont(TextStyle::system(13).font());
    // Each keystroke goes into the draft, because a rebuild, such as the one a series choice
    // causes, makes a new field from title_.
    connect(title, &QLineEdit::textEdited, this, [this](const QString& text) { title_ = text; });
    auto* starts = dateField(start_, QStringLiteral("Starts"));
    auto* ends = dateField(end_, QStringLiteral("Ends"));
    // Set before the change handlers are connected, so nothing that happens while the fields are
    // built is written into the drafts.
    ends->setMinimumDateTime(starts->dateTime());
    // Moving the start carries the end along, so the event keeps its length.
    connect(starts, &QDateTimeEdit::dateTimeChanged, this, [this, ends](const QDateTime& when) {
        const Date start = Date::fromQDateTime(when);
        end_ = end_ + (start - start_);
        start_ = start;
        ends->setMinimumDateTime(when);
        ends->setDateTime(end_.toQDateTime().toLocalTime());
    });
    connect(ends, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& when) { end_ = Date::fromQDateTime(when); });
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    // The accessible name serves as the visible label too, so each field needs one by now. An
    // empty grid already reports one row, so the fields land in rows 1 to 3 and row 0 stays empty.
    for (QWidget* field : std::initializer_list<QWidget*>{title, starts, ends}) {
        const int line = fields->rowCount();
        fields->addWidget(settingsLabel(field->accessibleName(), TextStyle::system(13), qColor(pal_.quiet), false, body_),
                          line, 0, Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(field, line, 1);
    }
    column_->addLayout(fields);
    if (!fields_.event.others().isEmpty())
        addText(toldWho(fields_.event) + QStringLiteral(" will get the update."), 12, qColor(pal_.quiet));
    addSeriesChoice();
    auto* line = row(*column_, 8);
    auto* saveButton = new PillButton(TextStyle::system(12), {}, body_);
    saveButton->setLabel(working_ ? QStringLiteral("Saving…") : QStringLiteral("Save"));
    // Disabling the button silences its Return shortcut as well, so a second save cannot start
    // from here while one is running.
    saveButton->setEnabled(!working_);
    saveButton->setShortcut(Qt::Key_Return);
    FillButton{qColor(phase_), true, inkOn(phase_)}.apply(*saveButton);
    connect(saveButton, &PillButton::clicked, this, [this] { save(); });
    auto* cancel = new PillButton(TextStyle::system(12), {}, body_);
    cancel->setLabel(QStringLiteral("Cancel"));
    cancel->setShortcut(Qt::Key_Escape);
    LineButton{qColor(pal_.ink), true, qColor(pal_.hair)}.apply(*cancel);
    connect(cancel, &PillButton::clicked, this, [this] { leave(Mode::edit); });
    line->addWidget(saveButton);
    line->addWidget(cancel);
    line->addStretch();
}

// A date and time in the locale's short form, to the minute: an event starts on a minute.
QDateTimeEdit* EventDetail::dateField(Date date, const QString& label)
{
    auto* field = new QDateTimeEdit(date.toQDateTime().toLocalTime(), body_);
    const QLocale locale = Formats::current().qlocale();
    field->setLocale(locale);
    field->setDisplayFormat(locale.dateTimeFormat(QLocale::ShortFormat));
    field->setAccessibleName(label);
    return field;
}

void EventDetail::addRemover()
{
    column_->addWidget(settingsLabel(QStringLiteral("Delete ") + trimmedTitle(fields_.event) + QStringLiteral("?"),
                                     TextStyle::serif(17), qColor(pal_.ink), true, body_));
    // The sentence depends on scope_; choosing another scope rebuilds the card, which keeps the
    // two in step.
    addText(consequence(fields_.event, scope_), 12, qColor(pal_.quiet));
    addSeriesChoice();
    auto* line = row(*column_, 8);
    auto* remove = new PillButton(TextStyle::system(12), {}, body_);
    remove->setLabel(working_ ? QStringLiteral("Deleting…") : QStringLiteral("Delete"));
    // Unlike Save, this button gets no shortcut of its own, while Escape is tied to keeping the
    // event.
    remove->setEnabled(!working_);
    FillButton{qColor(Ink::warm), true, Qt::white}.apply(*remove);
    connect(remove, &PillButton::clicked, this, [this] { removeEvent(); });
    auto* keep = new PillButton(TextStyle::system(12), {}, body_);
    keep->setLabel(QStringLiteral("Keep"));
    keep->setShortcut(Qt::Key_Escape);
    LineButton{qColor(pal_.ink), true, qColor(pal_.hair)}.apply(*keep);
    connect(keep, &PillButton::clicked, this, [this] { leave(Mode::remove); });
    line->addWidget(remove);
    line->addWidget(keep);
    line->addStretch();
}

void EventDetail::addSeriesChoice()
{
    const CalEvent& event = fields_.event;
    // An event that does not say whether it repeats is treated as a single one.
    if (!event->repeats.value_or(false))
        return;
    // For these events the choice is replaced by a note, so scope_ cannot be changed from this
    // card.
    if (event->source == CalEvent::Source::google) {
        addText(QStringLiteral("Only this event changes. Change the rest in Google Calendar."), 12, qColor(pal_.quiet));
        return;
    }
    const QList<Choice::Option> options{{QStringLiteral("This event"), QStringLiteral("one")},
                                        {QStringLiteral("All future events"), QStringLiteral("future")}};
    // The tags "one" and "future" are what scope_ holds; consequence, save and removeEvent compare
    // against "future", so the spelling has to stay the same in all of them. The rebuild runs
    // inside the control's own click, which works because the old body is deleted later.
    column_->addWidget(new Choice(options, {[this] { return scope_; }, [this](const QString& tag) {
                                      scope_ = tag;
                                      rebuild();
                                  }},
                                  pal_, body_),
                       0, Qt::AlignLeft);
}

void EventDetail::addProblem()
{
    if (problem_)
        addText(*problem_, 12, qColor(Ink::warm));
}

QCoro::Task<> EventDetail::save()
{
    // The flag is set and the last problem cleared before the rebuild, which then shows "Saving…"
    // on a disabled button and no stale message.
    working_ = true;
    problem_.reset();
    rebuild();
    // A title emptied in the editor falls back to the event's own. Both locals live in the
    // coroutine's frame and so last through the wait for the store.
    const QString title = title_.isEmpty() ? fields_.event->title : title_;
    const bool future = scope_ == QStringLiteral("future");
    // The store answers with a problem to show or with nothing on success. The minimum length is
    // applied here, on the way out, and end_ itself is left as the user set it.
    problem_ = co_await store_.update(fields_.event, title, start_, savedEnd(start_, end_), true, future);
    // Cleared before the rebuild, so after a failure the button is enabled again and the drafts
    // are still there for another try.
    working_ = false;
    if (problem_)
        rebuild();
    else
        fields_.done();
}

QCoro::Task<> EventDetail::removeEvent()
{
    // Follows the same course as save: show progress, wait, then finish the card or show what went
    // wrong.
    working_ = true;
    problem_.reset();
    rebuild();
    problem_ = co_await store_.remove(fields_.event, scope_ == QStringLiteral("future"));
    working_ = false;
    if (problem_)
        rebuild();
    else
        fields_.done();
}

void EventDetail::keyPressEvent(QKeyEvent* event)
{
    // These keys only open the question and delete nothing themselves. They count in the details
    // face alone, and only for an event that can be edited; otherwise the key goes on to QWidget.
    const bool removeKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (removeKey && effectiveMode() == Mode::view && store_.canEdit(fields_.event)) {
        switchTo(Mode::remove);
        return;
    }
    QWidget::keyPressEvent(event);
}

void EventDetail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qColor(pal_.paper));
}
