/*
 * Shows either a painted, scrolling list of events or the detail of one of them, swapping a single
 * content widget in one layout. A click on a row goes to pick, which records the choice, builds
 * the matching view and then emits contentChanged. The back button and the detail's done callback
 * call pick with nothing, which brings the list back. Both views read the same fields, given at
 * construction.
 */
#include "week/more_list.h"

#include "core/palette.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "ui/colors.h"
#include "ui/plain_button.h"
#include "ui/text_fit.h"
#include "ui/text_style.h"
#include "week/painted_cells.h"
#include "week/week_paint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int rowHeight = 28;
constexpr int inset = 16;
constexpr int listWidth = 300;
constexpr int tallest = 420;
constexpr double columnGap = 8;

TextStyle timeStyle()
{
    return TextStyle::system(12).tabular();
}

// The rows of the list, painted: the start time in its column and the cleaned title in the
// calendar's colour. A click picks the row's event.
class Rows final : public QWidget, public PaintedCells {
public:
    Rows(const MoreList::Fields& fields, std::function<void(const CalEvent&)> pick, QWidget* parent)
        : QWidget(parent), fields_(fields), pick_(std::move(pick))
    {
        // As tall as all the rows need, without the limit of listHeight: 20 events make 20 * 28 +
        // 2 * 16 = 592, and the scroll area shows 420 of that at a time.
        setFixedSize(listWidth, int(fields.events.size()) * rowHeight + 2 * inset);
        setCursor(Qt::PointingHandCursor);
    }

    QList<Cell> accessibleCells() override
    {
        QList<Cell> cells;
        for (int i = 0; i < fields_.events.size(); ++i) {
            const CalEvent& e = fields_.events[i];
            // The press carries its own copy of the event but reaches pick_ through this widget,
            // so it must not be called after the widget is gone.
            cells.append({ e->id, QAccessible::Button, e.spoken(false, false, std::nullopt), rowRect(i),
                           [this, e] { pick_(e); }, std::nullopt, {} });
        }
        return cells;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Palette pal = Palette::at(fields_.now);
        const TextStyle time = timeStyle();
        const TextStyle title = TextStyle::system(13);
        const double column = MoreList::timeColumn(fields_.events);
        for (int i = 0; i < fields_.events.size(); ++i) {
            const CalEvent& e = fields_.events[i];
            const QRectF r = rowRect(i);
            // Both texts stand on the baseline that centres the title's line in the row. Each
            // style's own ascent is then taken off to get its top, so the smaller time still lines
            // up with the title.
            const double baseline = r.center().y() - title.height() / 2 + title.ascent();
            WeekPaint::line(painter, time, qColor(pal.quiet), QPointF(r.left(), baseline - time.ascent()), column,
                            TimeText::full(e->start));
            const double titleLeft = column + columnGap;
            WeekPaint::line(painter, title, qColor(fields_.shape(e).color(pal.isNight)),
                            QPointF(r.left() + titleLeft, baseline - title.ascent()), r.width() - titleLeft,
                            Titles::clean(e->title).head);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click at y = 75 gives (75 - 16) / 28 = 2.1, so row 2. In the margin under the last row
        // the index equals the count, and nothing is picked.
        const int i = int((event->position().y() - inset) / rowHeight);
        if (event->button() == Qt::LeftButton && i >= 0 && i < fields_.events.size())
            pick_(fields_.events[i]);
    }

private:
    [[nodiscard]] QRectF rowRect(int i) const
    {
        return { double(inset), double(inset + i * rowHeight), double(listWidth - 2 * inset), double(rowHeight) };
    }

    MoreList::Fields fields_;
    std::function<void(const CalEvent&)> pick_;
};

} // namespace

MoreList::MoreList(Fields fields, MakeDetail makeDetail, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , makeDetail_(std::move(makeDetail))
    , column_(new QVBoxLayout(this))
{
    // Comes before the rows are made, so that their cells can be found from the first
    // accessibility query.
    PaintedCells::install();
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    showList();
}

// The rows measure with the same style they paint the times in, so the widest time fits and all
// titles start at one x.
double MoreList::timeColumn(const QList<CalEvent>& events)
{
    double widest = 44;
    for (const CalEvent& e : events)
        widest = std::max(widest, TextFit::roundedWidth(timeStyle(), TimeText::full(e->start)));
    return widest;
}

int MoreList::listHeight(int count)
{
    // 13 events need 28 * 13 + 32 = 396 and get it; 14 would need 424, are held to 420, and
    // scroll.
    return std::min(rowHeight * count + 2 * inset, tallest);
}

void MoreList::pick(const std::optional<CalEvent>& event)
{
    picked_ = event;
    if (event)
        showDetail(*event);
    else
        showList();
    // Emitted last, when the new view is in the layout and the size is adjusted, so a listener can
    // measure the finished content.
    Q_EMIT contentChanged();
}

void MoreList::showList()
{
    dropContent();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows keep a copy of the fields and belong to the scroll area, so they go when it goes.
    // setWidget turns on their background fill, so the call that clears it has to come afterwards.
    scroll->setWidget(new Rows(fields_, [this](const CalEvent& e) { pick(e); }, scroll));
    // The scroll area fills what it holds with the toolkit's window colour: the list shows
    // the paper under it instead.
    scroll->widget()->setAutoFillBackground(false);
    scroll->setFixedSize(listWidth, listHeight(int(fields_.events.size())));
    scroll->viewport()->setAutoFillBackground(false);
    content_ = scroll;
    column_->addWidget(content_);
    adjustSize();
}

void MoreList::showDetail(const CalEvent& event)
{
    dropContent();
    content_ = new QWidget(this);
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    const QColor quiet = qColor(Palette::at(fields_.now).quiet);
    auto* back = new PlainButton({ { QStringLiteral("chevron.left"), TextStyle::system(10, QFont::DemiBold), quiet, true },
                                   { QStringLiteral("All %1").arg(fields_.events.size()),
                                     TextStyle::system(12, QFont::Medium), quiet, false } },
                                 content_);
    back->setObjectName(QStringLiteral("back"));
    connect(back, &QAbstractButton::clicked, this, [this] { pick(std::nullopt); });
    auto* backRow = new QHBoxLayout;
    backRow->setContentsMargins(inset, inset, inset, 0);
    backRow->addWidget(back);
    backRow->addStretch();
    inner->addLayout(backRow);
    EventDetail::Fields detail;
    detail.event = event;
    detail.now = fields_.now;
    detail.shape = fields_.shape(event);
    detail.action = fields_.action(event);
    // The callbacks hold a copy of the event, because the reference passed in can end with the
    // call to pick while the detail lives on.
    detail.act = [this, event](const NextAction& a) { fields_.onAct(event, a); };
    detail.answer = [this, event](const QString& reply) { fields_.onAnswer(event, reply); };
    detail.done = [this] { pick(std::nullopt); };
    // The maker may return null; the back row is then all there is, and the way to the list
    // remains.
    if (QWidget* shown = makeDetail_(detail, content_))
        inner->addWidget(shown);
    column_->addWidget(content_);
    adjustSize();
}

// The content may be what was just clicked, so it goes once the click is over.
void MoreList::dropContent()
{
    // Null on the first call, which the constructor makes through showList.
    if (!content_)
        return;
    column_->removeWidget(content_);
    // Deletion waits for the event loop, so the old view is hidden at once to keep it from showing
    // beside the new one.
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
}

void MoreList::paintEvent(QPaintEvent*)
{
    // The palette is taken at the fields' now, not the clock's, as in both views, so the paper and
    // the text on it agree.
    QPainter(this).fillRect(rect(), qColor(Palette::at(fields_.now).paper));
}
