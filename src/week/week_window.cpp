/*
 * Stacks the live bar over a host of pages, with one model made here behind them, and stores the
 * window's frame in the defaults. Moves and resizes restart a timer that saves the frame when it
 * ends, while closing saves it at once. Both go through `keepFrame`, which `keepsFrame_` can
 * switch off. `style` colours the window itself and has the built pages restyle only when the look
 * has turned.
 */
#include "week/week_window.h"

#include "core/palette.h"
#include "panel/slide_host.h"
#include "store/store.h"
#include "ui/colors.h"
#include "ui/unseen.h"
#include "ui/window_frame.h"
#include "ui/window_palette.h"
#include "week/page_binding.h"
#include "week/week_bar.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

constexpr int frameSaveMs = 400;

} // namespace

WeekWindow::WeekWindow(Store& store, Travel& travel, Defaults& defaults, Callbacks callbacks,
                       WeekModel::Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , store_(store)
    , travel_(travel)
    , defaults_(defaults)
    , callbacks_(std::move(callbacks))
    , model_(std::make_unique<WeekModel>(defaults, std::move(clock)))
{
    setWindowTitle(QStringLiteral("Kelvoy"));
    setObjectName(QStringLiteral("week"));
    // Made before the page host, because `makePage` hands this stack to each page it builds.
    undo_ = new QUndoStack(this);
    undo_->setObjectName(QStringLiteral("weekUndo"));
    frameSaver_ = new QTimer(this);
    frameSaver_->setSingleShot(true);
    frameSaver_->setInterval(frameSaveMs);
    connect(frameSaver_, &QTimer::timeout, this, &WeekWindow::keepFrame);
    bar_ = new LiveWeekBar(store_, *model_, callbacks_.bar, this);
    pages_ = new SlideHost([this](int index) { return makePage(index); }, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (callbacks_.menus) {
        auto* menus = new QMenuBar(this);
        callbacks_.menus(*menus);
        // Without menus to show (the screenshot mode has none), the window has no bar.
        if (menus->actions().isEmpty()) {
            // `menuBar_` stays null here, so `withMenu` adds no height.
            delete menus;
        } else {
            menuBar_ = menus;
            column->setMenuBar(menuBar_);
        }
    }
    column->addWidget(bar_);
    column->addWidget(pages_, 1);
    wire();
    // Comes after the menus, since `withMenu` needs the menu bar to work out both sizes.
    placeFrame();
    keepsFrame_ = true;
    style();
}

// The pages go before the model they read.
WeekWindow::~WeekWindow()
{
    // Members are destroyed before QWidget deletes its children, so without these deletes the
    // pages and the bar would outlive `model_`.
    delete pages_;
    delete bar_;
}

QWidget* WeekWindow::makePage(int index)
{
    return new LiveWeekColumns(store_, travel_, *model_, index, callbacks_.page, undo_);
}

void WeekWindow::wire()
{
    pages_->neighborsOnlyWhileKey = true;
    bindPages(*pages_, *model_);
}

LiveWeekColumns* WeekWindow::currentPage() const
{
    return qobject_cast<LiveWeekColumns*>(pages_->pageView(pages_->index()));
}

void WeekWindow::placeFrame()
{
    WindowFrame::place(*this, WindowFrame::stored(defaults_, frameKey), withMenu(contentSize), withMenu(minimumContent));
}

QSize WeekWindow::withMenu(QSize content) const
{
    // With a menu bar 24 high, a content of 1240 by 800 needs a window of 1240 by 824; with a
    // native menu bar or none it stays at 800.
    const bool inWindow = menuBar_ && !menuBar_->isNativeMenuBar();
    return content + QSize(0, inWindow ? menuBar_->sizeHint().height() : 0);
}

void WeekWindow::keepFrame()
{
    if (keepsFrame_ && isVisible())
        WindowFrame::save(defaults_, frameKey, geometry());
}

void WeekWindow::bringForward(Presentation presentation, QWidget* settings)
{
    switch (presentation) {
    case Presentation::invisible:
        // Cleared before the resize, so the off-screen geometry never replaces the stored frame.
        // It stays off for the rest of this window's life.
        keepsFrame_ = false;
        // Off every screen, the window keeps its preferred size whatever the screen's.
        setMinimumSize(withMenu(minimumContent));
        resize(withMenu(contentSize));
        Unseen::show(*this);
        return;
    case Presentation::focus:
        // The attribute lasts on the widget after an earlier `behind` or `front`, so it is cleared
        // before a show that should activate.
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        showNormal();
        raise();
        activateWindow();
        return;
    case Presentation::behind:
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
        if (settings) {
            settings->raise();
            settings->activateWindow();
        }
        return;
    case Presentation::front:
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
        raise();
        return;
    }
}

void WeekWindow::style()
{
    const Palette pal = Palette::at(store_.now());
    QPalette colors = windowPalette(pal);
    setPalette(colors);
    setAutoFillBackground(true);
    bar_->refresh();
    // A page keeps its strips and grid drawn in the look it was last fed in, and is fed anew
    // each minute; the desktop turning dark, or the setting changed, must show at once.
    if (look_.turned(pal.isNight)) {
        for (LiveWeekColumns* page : pages_->builtViews<LiveWeekColumns>())
            page->restyle();
    }
}

void WeekWindow::undo()
{
    undo_->undo();
}

void WeekWindow::redo()
{
    undo_->redo();
}

void WeekWindow::closeEvent(QCloseEvent* event)
{
    // The waiting save is done now, while the window is still visible; once it is hidden,
    // `keepFrame` saves nothing.
    frameSaver_->stop();
    keepFrame();
    QWidget::closeEvent(event);
    // An ignored event leaves the window open, so `onClosed` is not called for it.
    if (event->isAccepted())
        onClosed();
}

void WeekWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Starting a running timer begins its 400 ms again, so a long drag is saved once, after it
    // rests.
    frameSaver_->start();
}

void WeekWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    frameSaver_->start();
}
