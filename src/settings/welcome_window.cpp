#include "settings/welcome_window.h"

#include "core/palette.h"
#include "shell/activation_policy.h"
#include "store/store.h"
#include "ui/plain_scroll.h"
#include "ui/window_frame.h"
#include "ui/window_palette.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QSize contentSize(560, 520);

} // namespace

WelcomeWindow::WelcomeWindow(LiveFirstRun::Parts parts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), store_(parts.store),
      content_(new LiveFirstRun(std::move(parts), this))
{
    setWindowTitle(QStringLiteral("Welcome to Kelvoy"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window too short for its content scrolls up and down; the bar then covers part of the
    // content's right margin, which is wider than the bar.
    layout->addWidget(plainScroll(content_));
    setMaximumSize(contentSize);
    WindowFrame::place(*this, std::nullopt, contentSize, contentSize);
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
