/*
 * Reads the typed text afresh on each change and keeps the phrase, the intent, the clash and the
 * result lines as one matching set. `read` fills them in that order, then frames the lines, puts
 * the buttons on them and asks for a repaint. Painting and clicks work from the stored lines.
 * Return and the buttons end in `submit` or `apply`, which act only through the callbacks, and an
 * intent takes precedence over the phrase throughout.
 */
#include "command/command_view.h"

#include "command/command_styles.h"
#include "core/time_text.h"
#include "ui/colors.h"
#include "ui/fill_button.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"
#include "ui/shapes.h"
#include "ui/text_style.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The painting code has its own `inset`, and the two must stay equal: line frames start at this
// one, the heading, field and rule at the other.
constexpr qreal inset = 32;
constexpr qreal bottomInset = 24;
constexpr qreal chipsHeight = 36;
constexpr qreal intentGap = 44;
constexpr qreal ruleGap = 16;
constexpr qreal previewGap = 8;

} // namespace

// Members are initialised in the order they are declared, so `fields_` must stay declared ahead of
// the phase, the palette and the first phrase, which take `now` from it.
CommandView::CommandView(Fields fields, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , callbacks_(std::move(callbacks))
    , phase_(Sky::phase(Sky::minuteOfDay(fields_.now), Sky::sunTimes(fields_.now)))
    , pal_(Palette::at(fields_.now))
    , field_(new QLineEdit(this))
    , add_(new PillButton(TextStyle::system(13, QFont::DemiBold), {}, this))
    , moveTo_(new PillButton(TextStyle::system(12), {}, this))
    , confirm_(new PillButton(TextStyle::system(13, QFont::DemiBold), {}, this))
    , understood_(QString(), fields_.now, true)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TranslucentBackground);
    field_->setFrame(false);
    field_->setFont(CommandStyles::field().font());
    field_->setAccessibleName(QStringLiteral("Add, find or change an event"));
    field_->setPlaceholderText(QStringLiteral("lunch with sam friday 1pm at the corner café"));
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                              .arg(qColor(pal_.ink).name()));
    // Set before `textChanged` is connected, so the starting text causes no reading of its own.
    // The `read` at the end of the constructor does the first one, once the buttons exist.
    field_->setText(fields_.text);
    field_->setReadOnly(fields_.snapshot);
    FillButton{qColor(phase_), false, inkOn(phase_)}.apply(*add_);
    LineButton{qColor(phase_.accent(pal_)), true, QColor(Qt::transparent)}.apply(*moveTo_);
    FillButton{qColor(phase_), false, inkOn(phase_)}.apply(*confirm_);
    connect(field_, &QLineEdit::textChanged, this, [this] { read(); });
    connect(field_, &QLineEdit::returnPressed, this, &CommandView::submitText);
    connect(add_, &QAbstractButton::clicked, this, [this] { submit(understood_); });
    connect(moveTo_, &QAbstractButton::clicked, this, [this] {
        if (clash_ && clash_->alt)
            move(*clash_->alt);
    });
    connect(confirm_, &QAbstractButton::clicked, this, [this] {
        if (intent_)
            apply(*intent_);
    });
    read();
}

QString CommandView::text() const
{
    return field_->text();
}

QString CommandView::heading() const
{
    if (intent_)
        return intent_->label().toUpper();
    return fields_.preset ? QStringLiteral("NEW EVENT") : QStringLiteral("ADD, FIND OR CHANGE");
}

void CommandView::read()
{
    const QString typed = text();
    understood_ = CommandBar::understood(typed, fields_.now, fields_.preset);
    // With a preset the bar only adds, so the text is never tried as a change or a search.
    intent_ = fields_.preset ? std::nullopt : Intent::read(typed, fields_.now, fields_.events);
    clash_ = intent_ || understood_.kind != Phrase::Kind::event
        ? std::nullopt
        : CommandBar::clash(understood_, fields_.events, fields_.now, fields_.hours);
    // The order matters: `result` uses the three members set above, `layOut` frames its lines, and
    // `placeButtons` needs those frames.
    lines_ = result();
    layOut();
    placeButtons();
    update();
}

qreal CommandView::resultTop() const
{
    // Both cases come to 44 (8 + 36 without an intent), so the rule and the results don't jump
    // when the reading switches between a phrase and an intent.
    const qreal strip = intent_ ? intentGap : 8 + chipsHeight;
    return inset + TextStyle::kicker().height() + 8 + CommandStyles::field().height() + strip + ruleGap * 2 + 1;
}

// A clickable row of pieces keeps 4 points above and below its text. A change's preview stacks
// its lines as high as their texts, so a push's four rows, its "more" line and its button stay
// above the card's bottom inset.
qreal CommandView::lineHeight(const Line& line) const
{
    const bool compact = isChangePreview();
    switch (line.look) {
    case Line::Look::detail:
        return compact ? CommandStyles::detail().height() : 20;
    case Line::Look::change:
        return 20;
    case Line::Look::heading:
        return compact ? CommandStyles::row().height() : 44;
    case Line::Look::pieces:
        if (line.action)
            return 28;
        // The tallest run sets the height. `std::ranges::max` needs at least one element, so a
        // pieces line must never be empty.
        return compact ? std::ranges::max(line.pieces, {}, [](const Piece& p) { return p.style.height(); }).style.height()
                       : 22;
    case Line::Look::confirm:
        return compact ? confirm_->sizeHint().height() : 44;
    case Line::Look::card:
        return 64;
    default:
        return 44;
    }
}

// Every intent but a search previews a change; its column keeps 8 points between lines and at
// least 8 more above its confirm row.
bool CommandView::isChangePreview() const
{
    return intent_ && !intent_->as<Intent::Find>();
}

// Lines stack down the result area; the three facts of a new event share one row.
void CommandView::layOut()
{
    const qreal width = this->width() - 2 * inset;
    const bool compact = isChangePreview();
    qreal y = resultTop();
    int column = 0;
    for (Line& line : lines_) {
        if (line.look == Line::Look::fact) {
            // Two gaps of 24 separate three columns: a view 660 wide leaves 596 between the
            // insets, so each fact gets (596 - 48) / 3, about 182.7.
            const qreal share = (width - 2 * 24) / 3;
            line.frame = QRectF(inset + column * (share + 24), y, share, 64);
            column = (column + 1) % 3;
            // `y` moves down only after the third fact, so facts must come in threes; otherwise
            // the line after them would land on their row.
            if (column == 0)
                y += 64 + 16;
            continue;
        }
        if (compact && line.look == Line::Look::confirm)
            y += previewGap;
        const qreal height = lineHeight(line);
        line.frame = QRectF(inset, y, width, height);
        // Outside a change's preview, tall lines (44 or 64) are followed by 12 points and low ones
        // (20, 22 or 28) by 4.
        y += height + (compact ? previewGap : height > 40 ? 12 : 4);
    }
}

void CommandView::placeButtons()
{
    // All three are hidden first, so a button from the previous reading doesn't stay when the new
    // lines have no place for it.
    add_->hide();
    moveTo_->hide();
    confirm_->hide();
    for (const Line& line : lines_) {
        // The overlap box gets a button only when the clash offers another time, which the label
        // below relies on when it dereferences `alt`.
        PillButton* button = line.look == Line::Look::add ? add_
            : line.look == Line::Look::confirm          ? confirm_
            : line.look == Line::Look::box && clash_ && clash_->alt ? moveTo_
                                                                    : nullptr;
        if (!button)
            continue;
        button->setLabel(button == moveTo_ ? QStringLiteral("Move to ") + TimeText::full(*clash_->alt) : line.title);
        button->adjustSize();
        const qreal x = button == moveTo_ ? line.frame.right() - 16 - button->width() : line.frame.left();
        button->move(int(x), int(line.frame.center().y() - button->height() / 2.0));
        // Without a start time the add button is shown but disabled. Return doesn't go through the
        // button, so `submit` tests the start again.
        button->setEnabled(button != add_ || understood_.start.has_value());
        button->show();
    }
}

void CommandView::submitText()
{
    if (intent_)
        apply(*intent_);
    else
        submit(understood_);
}

void CommandView::submit(const Phrase& phrase)
{
    const std::optional<CalEvent> call = CommandBar::nextCall(fields_.events, fields_.now);
    switch (phrase.kind) {
    case Phrase::Kind::event:
        if (phrase.start)
            callbacks_.onAdd(phrase);
        return;
    case Phrase::Kind::join:
        if (call)
            callbacks_.onJoin(*call);
        return;
    case Phrase::Kind::share:
        callbacks_.onShare();
        return;
    case Phrase::Kind::empty:
        // The difference is in seconds and negative once the call has begun, so a call that
        // started 5 minutes ago gives -300 < 600 and is joined too.
        if (call && (*call)->start - fields_.now < callSoon)
            callbacks_.onJoin(*call);
        else
            callbacks_.onShare();
        return;
    }
}

// Asks the blocker about the events a change would touch. A push is refused only when each of its
// entries is blocked, so one movable event lets it through; with no entries `all_of` is true and
// it is refused. Other intents, a cancel included, pass without asking.
bool CommandView::refused(const Intent& intent) const
{
    if (const auto* move = intent.as<Intent::Move>())
        return callbacks_.blocker(move->event).has_value();
    if (const auto* resize = intent.as<Intent::Resize>())
        return callbacks_.blocker(resize->event).has_value();
    if (const auto* rename = intent.as<Intent::Rename>())
        return callbacks_.blocker(rename->event).has_value();
    if (const auto* push = intent.as<Intent::Push>())
        return std::ranges::all_of(push->moves, [this](const Intent::PushEntry& entry) {
            return callbacks_.blocker(entry.event).has_value();
        });
    return false;
}

void CommandView::apply(const Intent& intent)
{
    if (intent.as<Intent::Missing>()) {
        callbacks_.beep();
        return;
    }
    // Opening an event changes nothing, so a search skips the refusal test. Without an answer
    // Return does nothing, not even beep.
    if (const auto* find = intent.as<Intent::Find>()) {
        if (find->answer)
            callbacks_.onOpen(*find->answer);
        return;
    }
    if (refused(intent))
        callbacks_.beep();
    else
        callbacks_.onIntent(intent);
}

// The time is taken by value because the new text sets off `read`, which replaces the `clash_` it
// came from.
void CommandView::move(Date to)
{
    // The button goes with the overlap it offered. Were it still focused then, the focus would
    // pass on to the field as a Tab does, which selects the whole phrase; the caret belongs
    // after it, so the next key adds to it.
    field_->setFocus(Qt::OtherFocusReason);
    field_->setText(CommandBar::moved(text(), understood_, to, fields_.now, fields_.preset.has_value()));
}

void CommandView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    field_->setFocus();
}

void CommandView::keyPressEvent(QKeyEvent* event)
{
    // The line edit leaves Escape unhandled, so the key travels up to this widget even while the
    // field has the focus.
    if (event->key() == Qt::Key_Escape) {
        callbacks_.onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CommandView::mousePressEvent(QMouseEvent* event)
{
    // Frames are in the widget's own coordinates, as is the event's position, so they compare
    // directly. A press on a line without an action goes on to `QWidget`.
    for (const Line& line : lines_) {
        if (line.action && line.frame.contains(event->position())) {
            line.action();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
