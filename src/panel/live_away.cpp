/*
 * Feeds an AwayView from the store and carries out its declines. Store signals ask for a later
 * redraw, which builds a new view from current store data and the set of declined nights. A
 * decline marks its night first, answers event by event, refreshes the store, and takes the mark
 * back if an answer failed or was handed off.
 */
#include "panel/live_away.h"

#include "store/store.h"

#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// exec blocks in its own event loop until the box is dismissed.
void showAlert(const QString& message, const QString& informative)
{
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(message);
    box.setInformativeText(informative);
    box.exec();
}

} // namespace

LiveAway::LiveAway(Store& store, Fields fields, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , fields_(std::move(fields))
{
    // The header leaves alert empty, so it is filled in here, before any decline can call it.
    if (!fields_.alert)
        fields_.alert = &showAlert;
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps this widget at the layout's size hint, so the card follows the size of each new view.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (const auto signal : {&Store::nowChanged, &Store::eventsChanged, &Store::calendarsChanged, &Store::answeredChanged,
                              &Store::hiddenChanged})
        connect(&store_, signal, this, [this] { redrawSoon_.ask(); });
    redraw();
}

void LiveAway::redraw()
{
    AwayView::Fields fields;
    fields.away = fields_.away;
    fields.now = store_.now();
    fields.itinerary = store_.itinerary();
    fields.shape = [this](const CalEvent& event) { return store_.shape(event->calendarID); };
    fields.onDecline = [this](const Away::Night& night) { decline(night); };
    fields.onOpen = fields_.onOpen;
    fields.onOpenElsewhere = [this](const CalEvent& event) { store_.openElsewhere(event); };
    fields.onDone = fields_.onDone;
    fields.onClose = fields_.onClose;
    fields.declined = declined_;
    fields.maxListHeight = fields_.maxListHeight;
    // Deleting the old view also takes it out of the layout, so only one view is ever laid out.
    delete view_;
    view_ = new AwayView(std::move(fields), this);
    layout()->addWidget(view_);
}

// A system-calendar event whose answer fails (or is handed to the desktop's calendar program)
// ends the loop; a failed Google answer is kept and the next event is tried. A hand-off declined
// nothing here, so the button comes back, without an alert.
QCoro::Task<> LiveAway::decline(Away::Night night)
{
    declined_.insert(night.id);
    redrawSoon_.ask();
    // The widget may be destroyed during an await, so self is checked after each one before any
    // member is touched.
    QPointer<LiveAway> self(this);
    std::optional<QString> failure;
    bool handedOff = false;
    for (const CalEvent& event : night.events) {
        const QString response = QStringLiteral("declined");
        const Store::AnswerResult result = co_await store_.answer(event, response);
        if (!self)
            co_return;
        if (result.kind == Store::AnswerResult::Kind::sent)
            continue;
        const bool fromSystem = event->source == CalEvent::Source::system;
        if (result.kind == Store::AnswerResult::Kind::handedOff) {
            handedOff = true;
            break;
        }
        // A later failure overwrites an earlier one: if two Google answers fail, the alert carries
        // the second message.
        failure = result.message;
        if (fromSystem)
            break;
    }
    // Runs after failures too, since earlier events of the night may already have been answered.
    co_await store_.refresh();
    // When every answer was sent, the night stays in declined_.
    if (!self || (!failure && !handedOff))
        co_return;
    // The mark is removed and the view rebuilt before the alert, because the default alert blocks
    // until it is closed.
    declined_.remove(night.id);
    redraw();
    if (failure)
        fields_.alert(QStringLiteral("Couldn't decline ") + night.title + QStringLiteral("."), *failure);
}
