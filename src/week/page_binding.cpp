/*
 * Assigns the callbacks of both sides: slide movement, release and steps go to the day slide,
 * landings to the model, and the model's page requests back to the host.
 */
#include "week/page_binding.h"

#include "panel/slide_host.h"
#include "week/week_model.h"

#include <QPointer>

void bindPages(SlideHost& host, WeekModel& model)
{
    host.slides = [&model] { return model.mode() == WeekMode::week; };
    host.slid = [&model](qreal total) { model.daySlide().follow(total); };
    host.slidEnd = [&model](qreal last) { model.daySlide().release(last); };
    host.slidSteps = [&model](int days) { model.daySlide().step(days); };
    host.didChange = [&model](int index) { model.land(index); };
    // The model may outlive the host, so its requests do nothing once the host is gone.
    const QPointer<SlideHost> weakHost(&host);
    model.goTo = [weakHost](int index) {
        if (weakHost)
            weakHost->go(index);
    };
    model.reset = [weakHost](int index) {
        if (weakHost)
            weakHost->reset(index);
    };
    model.daySlide().commit = [&model](int days) { model.slid(days); };
}
