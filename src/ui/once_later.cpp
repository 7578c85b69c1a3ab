/*
 * Folds repeated requests into a single zero-delay timer shot.
 */
#include "ui/once_later.h"

#include <QTimer>

OnceLater::OnceLater(QObject* owner, std::function<void()> run)
    : owner_(owner)
    , run_(std::move(run))
{
}

void OnceLater::ask()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, owner_, [this] {
        // Cleared before the run, so a request made during it schedules another turn.
        pending_ = false;
        run_();
    });
}
