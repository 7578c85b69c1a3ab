#include "settings/settings_window.h"

#include "base/defaults.h"
#include "settings/window_palette.h"
#include "shell/activation_policy.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString frameKey = QStringLiteral("KelvoySettings");

// The kept frame as [x, y, width, height]; none when absent or malformed.
std::optional<QRect> storedFrame(const Defaults& defaults)
{
    const QJsonArray frame = defaults.value(frameKey).toArray();
    if (frame.size() != 4)
        return std::nullopt;
    const QRect rect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
    return rect.width() > 0 && rect.height() > 0 ? std::optional(rect) : std::nullopt;
}

} // namespace

SettingsWindow::SettingsWindow(SettingsView::Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      defaults_(parts.defaults), view_(new SettingsView(std::move(parts), this))
{
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setMinimumSize(660, 460);
    resize(740, 560);
    if (const auto frame = storedFrame(defaults_))
        setGeometry(*frame);
    else if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    restyle();
}

void SettingsWindow::present()
{
    view_->showStoredPage();
    restyle();
    show();
    Activation::dress(*this);
    raise();
    activateWindow();
}

void SettingsWindow::restyle()
{
    view_->restyle();
    setPalette(windowPalette(view_->palette()));
    setAutoFillBackground(true);
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    // Kept for the life of the process: closing only hides it.
    event->ignore();
    saveFrame();
    hide();
    if (onClose)
        onClose();
}

void SettingsWindow::saveFrame()
{
    const QRect frame = geometry();
    defaults_.setValue(frameKey, QJsonArray {frame.x(), frame.y(), frame.width(), frame.height()});
}
