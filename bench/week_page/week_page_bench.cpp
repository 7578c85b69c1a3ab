// The week page's frames with the dense week in a 1240 × 800 window (the page is 760 high under
// the bar), painted offscreen at scale 1 and 2: a resize (both layouts and the whole paint), a
// step of the day slide (the offset only), the slide's first step (the 21-day strip laid out
// and painted) and a drag's update (the ghost moved).
#include "dense_page.h"

#include "week/day_slide.h"
#include "week/week_page.h"

#include <QImage>
#include <QPainter>
#include <QVariantAnimation>

#include <benchmark/benchmark.h>

namespace {

using namespace denseweek;

constexpr QSize pageSize(1240, 760);

// One frame: the page and its grid painted into a picture at the scale (they cover every pixel).
void paint(WeekPage& page, QImage& picture)
{
    page.render(&picture);
}

QImage pictureAt(qreal scale)
{
    QImage picture(pageSize * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    return picture;
}

void ResizeFrame(benchmark::State& state)
{
    const qreal scale = qreal(state.range(0));
    WeekPage page(densePage(), {});
    page.resize(pageSize);
    QImage picture = pictureAt(scale);
    paint(page, picture);
    int step = 0;
    for (auto _ : state) {
        page.resize(pageSize - QSize(++step % 2, 0));
        paint(page, picture);
    }
}
BENCHMARK(ResizeFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void SlideStep(benchmark::State& state)
{
    const qreal scale = qreal(state.range(0));
    DaySlide slide;
    WeekPage page(densePage(&slide), {});
    page.resize(pageSize);
    QImage picture = pictureAt(scale);
    slide.follow(-30);
    paint(page, picture);
    double x = -30;
    for (auto _ : state) {
        x -= 3;
        slide.follow(x);
        paint(page, picture);
    }
}
BENCHMARK(SlideStep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void SlideFirstStep(benchmark::State& state)
{
    const qreal scale = qreal(state.range(0));
    DaySlide slide;
    WeekPage page(densePage(&slide), {});
    page.resize(pageSize);
    QImage picture = pictureAt(scale);
    paint(page, picture);
    for (auto _ : state) {
        slide.follow(-20);
        paint(page, picture);
        state.PauseTiming();
        slide.release(2); // back to where it began, then landed at once
        slide.settle().setCurrentTime(slide.settle().duration());
        paint(page, picture);
        state.ResumeTiming();
    }
}
BENCHMARK(SlideFirstStep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void DragUpdate(benchmark::State& state)
{
    const qreal scale = qreal(state.range(0));
    WeekPage page(densePage(), {});
    page.resize(pageSize);
    QImage picture = pictureAt(scale);
    const CalEvent moved = page.layout().items.value(0).event;
    page.setDrag(WeekDrag { WeekDrag::Kind::move, moved, 2, 600, 660, false });
    paint(page, picture);
    double start = 600;
    for (auto _ : state) {
        start = start >= 900 ? 600 : start + 15;
        page.setDrag(WeekDrag { WeekDrag::Kind::move, moved, 2, start, start + 60, false });
        paint(page, picture);
    }
}
BENCHMARK(DragUpdate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
