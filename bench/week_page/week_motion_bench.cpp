// Frames of the week page's animations with the dense week in a 1240 × 800 window, painted
// offscreen at scale 1 and 2, 16 ms apart on a hand-driven clock: the all-day band easing open
// and shut (its starts included), and a calendar focus fading the other calendars.
#include "dense_page.h"

#include "support/animation_clock.h"
#include "week/band_blend.h"
#include "week/week_page.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace denseweek;

constexpr QSize pageSize(1240, 760);
constexpr int frameMs = 16;

QImage pictureAt(qreal scale)
{
    QImage picture(pageSize * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    return picture;
}

void BandFrame(benchmark::State& state)
{
    AnimationClock clock;
    WeekPage page(densePage(), {});
    page.resize(pageSize);
    QImage picture = pictureAt(qreal(state.range(0)));
    for (auto _ : state) {
        if (!page.bandBlend().running())
            page.setBand(!page.bandExpanded());
        clock.pass(frameMs);
        page.render(&picture);
    }
}
BENCHMARK(BandFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void FocusFadeFrame(benchmark::State& state)
{
    AnimationClock clock;
    WeekPage page(densePage(), {});
    page.resize(pageSize);
    page.show();
    QImage picture = pictureAt(qreal(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        // A new focus each fade's length, as a pointer crossing the legend gives.
        if (frame++ % 10 == 0)
            page.setKeyHover(page.keyHover() ? std::nullopt : std::optional(CalendarShape::square));
        clock.pass(frameMs);
        page.render(&picture);
    }
}
BENCHMARK(FocusFadeFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
