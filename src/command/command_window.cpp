#include "command/command_window.h"

#include "command/command_alerts.h"
#include "command/command_view.h"
#include "command/move_telling_guests.h"
#include "platform/x11/outside_click.h"
#include "store/store.h"
#include "ui/floating_panel.h"
#include "ui/unseen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>

namespace {

// Where the bar's top edge hangs, as a share of the screen's usable height.
constexpr qreal hangShare = 0.22;

// On a short or scaled screen the bar rises as far as keeps its foot, with the Add button, on
// the screen, but never above the screen's top.
void place(FloatingPanel& panel)
{
    const std::optional<ScreenInfo> screen = FloatingPanel::screenUnderMouse();
    if (!screen)
        return;
    const QRectF area = screen->available;
    const qreal hung = std::min(area.top() + hangShare * area.height(), area.bottom() - panel.height());
    panel.move(int(area.center().x() - panel.width() / 2.0), int(std::max(area.top(), hung)));
}

} // namespace

CommandWindow::CommandWindow(Store& store, CommandAlerts& alerts, Host host, QObject* parent)
    : QObject(parent)
    , store_(store)
    , alerts_(alerts)
    , host_(std::move(host))
{
}

// The bar reads the store this window was given: it goes now, not later in the event loop, when
// the store may be gone too.
CommandWindow::~CommandWindow()
{
    delete panel_.data();
}

CommandView* CommandWindow::view() const
{
    return panel_ ? panel_->findChild<CommandView*>() : nullptr;
}

void CommandWindow::showCommand(std::optional<Date> at, std::optional<Date> until, const QString& text)
{
    close();
    auto* panel = new FloatingPanel(CommandView::size, true);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setLevel(level);
    makeView(at, until, text)->setParent(panel);
    place(*panel);
    panel_ = panel;
    if (host_.unseen()) {
        Unseen::show(*panel);
    } else {
        panel->show();
        panel->raise();
        panel->activateWindow();
        // Without a window manager, or when the bar never got the keyboard, a click elsewhere
        // takes no focus from it: the press itself closes it. The watcher goes on a later turn.
        outsideClick_ = std::make_unique<OutsideClick>([this] { QTimer::singleShot(0, this, [this] { close(); }); });
    }
    panel->installEventFilter(this);
}

void CommandWindow::close()
{
    if (!panel_)
        return;
    panel_->removeEventFilter(this);
    panel_->close();
    panel_ = nullptr;
    outsideClick_.reset();
}

// The bar closes as soon as it loses the keyboard: a click elsewhere, another window made key.
bool CommandWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, [this] { close(); });
    return QObject::eventFilter(watched, event);
}

CommandView* CommandWindow::makeView(std::optional<Date> at, std::optional<Date> until, const QString& text)
{
    std::optional<CommandBar::Preset> preset;
    if (at)
        preset = CommandBar::Preset{*at, until};
    CommandView::Callbacks callbacks;
    QPointer<CommandWindow> self(this);
    callbacks.onAdd = [self, at, until](const Phrase& phrase) {
        if (self)
            self->add(phrase, at, until);
    };
    callbacks.onJoin = [self](const CalEvent& event) {
        if (!self)
            return;
        self->close();
        self->store_.join(event);
    };
    callbacks.onShare = [self] {
        if (!self)
            return;
        self->close();
        self->host_.copyFreeTime();
    };
    callbacks.onClose = [self] {
        if (self)
            self->close();
    };
    callbacks.onIntent = [self](const Intent& intent) {
        if (self)
            self->perform(intent);
    };
    callbacks.onOpen = [self](const CalEvent& event) {
        if (!self)
            return;
        self->close();
        self->host_.openEvent(event);
    };
    callbacks.blocker = [self](const CalEvent& event) {
        return self ? self->store_.moveBlocker(event) : std::nullopt;
    };
    callbacks.beep = [self] {
        if (self)
            self->alerts_.beep();
    };
    return new CommandView({text, store_.now(), store_.visible(), preset, false, host_.hours()}, std::move(callbacks));
}
