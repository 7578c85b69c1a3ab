/*
 * Wraps a `SettingsView` in a window that is reused: both present methods reload the stored page,
 * restyle and then show. Closing saves the frame, hides the window and calls `onClose`.
 */
#include "settings/settings_window.h"

#include "base/defaults.h"
#include "shell/activation_policy.h"
#include "ui/unseen.h"
#include "ui/window_frame.h"
#include "ui/window_palette.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {

const QString frameKey = QStringLiteral("KelvoySettings");
constexpr QSize leastSize(660, 460);

} // namespace

// `defaults_` is declared before `view_`, so it is bound before `parts` is moved away.
SettingsWindow::SettingsWindow(SettingsView::Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      defaults_(parts.defaults), view_(new SettingsView(std::move(parts), this))
{
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    WindowFrame::place(*this, WindowFrame::stored(defaults_, frameKey), view_->sizeHint(), leastSize);
    restyle();
}

void SettingsWindow::present()
{
    view_->showStoredPage();
    // Loading the page builds it in the view's current palette; this builds it again only if the
    // palette has changed since.
    restyle();
    show();
    Activation::dress(*this);
    raise();
    activateWindow();
}

void SettingsWindow::presentUnseen()
{
    view_->showStoredPage();
    restyle();
    // Off every screen, the window keeps its preferred size whatever the screen's.
    setMinimumSize(leastSize);
    resize(view_->sizeHint());
    Unseen::show(*this);
}

void SettingsWindow::restyle()
{
    // The view goes first, because the window's palette is derived from the one it has just
    // updated.
    view_->restyle();
    setPalette(windowPalette(view_->palette()));
    setAutoFillBackground(true);
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    // Kept for the life of the process: closing only hides it.
    event->ignore();
    // Saved before `onClose` runs, so the callback finds the frame already stored.
    saveFrame();
    hide();
    if (onClose)
        onClose();
}

void SettingsWindow::saveFrame()
{
    WindowFrame::save(defaults_, frameKey, geometry());
}
