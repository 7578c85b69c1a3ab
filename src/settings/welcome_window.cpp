#include "settings/welcome_window.h"

#include "core/palette.h"
#include "ui/window_palette.h"
#include "shell/activation_policy.h"
#include "store/store.h"

#include <QCloseEvent>
#include <QScreen>
#include <QVBoxLayout>

WelcomeWindow::WelcomeWindow(LiveFirstRun::Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), store_(parts.store),
      content_(new LiveFirstRun(std::move(parts), this))
{
    setWindowTitle(QStringLiteral("Welcome to Kelvoy"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    setFixedSize(560, 520);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    restyle();
}

void WelcomeWindow::present()
{
    restyle();
    show();
    Activation::dress(*this);
    raise();
    activateWindow();
}

void WelcomeWindow::restyle()
{
    setPalette(windowPalette(Palette::at(store_.now())));
    setAutoFillBackground(true);
}

void WelcomeWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose)
        onClose();
}
