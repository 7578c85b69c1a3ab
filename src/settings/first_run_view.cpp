/*
 * Draws the welcome window's three steps from one Fields value. setFields stores it, derives the
 * palette from its time and calls build, which replaces the whole content with the page for the
 * current step. The view does not change the step itself: each button runs a callback from the
 * fields, and a new look comes with the next setFields. The handlers hold copies of those
 * callbacks, so they stay valid when a callback leads to new fields while it is still running.
 */
#include "settings/first_run_view.h"

#include "core/ink.h"
#include "core/sky.h"
#include "settings/keys_page.h"
#include "settings/page_buttons.h"
#include "settings/page_layout.h"
#include "ui/block_title.h"
#include "ui/colors.h"
#include "ui/logo_mark.h"
#include "ui/logo_mark_view.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"
#include "ui/settings_label.h"
#include "ui/symbols.h"
#include "ui/text_fit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A widget with room above it, as the steps space their parts.
QWidget* below(int space, QWidget* widget)
{
    // The space is the holder's top margin, so it belongs to the widget and not to the page, whose
    // own spacing is 0. The holder's layout takes over the widget as a child.
    auto* holder = new QWidget;
    QBoxLayout* layout = tight(new QVBoxLayout(holder), 0);
    layout->setContentsMargins(0, space, 0, 0);
    layout->addWidget(widget);
    return holder;
}

// Picks the English plural: 1 gives "1 event", while 0 and 2 give "0 events" and "2 events".
QString counted(int count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

// The open-at-login box as a picture: always ticked, in the colour of the sky.
class TickedBox final : public QWidget {
public:
    TickedBox(const Sky::Phase& phase, QString label, QColor ink)
        : fill_(qColor(phase)), tick_(inkOn(phase)), label_(std::move(label)), ink_(ink)
    {
        setFixedHeight(20);
        // 22 is the 14 of the box and a gap of 8, the same offset at which the label is drawn. The
        // cast cuts off the fraction, and the 1 added makes up for it.
        setMinimumWidth(int(22 + TextStyle::system(13).width(label_)) + 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred in the height: 20 leaves (20 - 14) / 2 = 3 above and below.
        const QRectF box(0, (height() - 14) / 2.0, 14, 14);
        QPainterPath rounded;
        rounded.addRoundedRect(box, 3.5, 3.5);
        painter.fillPath(rounded, fill_);
        painter.fillPath(Symbols::path(u"checkmark", box.center(), 10, QFont::Bold), tick_);
        const TextStyle text = TextStyle::system(13);
        painter.setPen(ink_);
        // Text is placed by its baseline, so the ascent is added to the top of the centred line.
        text.draw(painter, {22, (height() - text.height()) / 2 + text.ascent()}, label_);
    }

private:
    QColor fill_;
    QColor tick_;
    QString label_;
    QColor ink_;
};

// A summary row, 24 points tall: the left text in its colour, the right one quiet at the end.
class SummaryLine final : public QWidget {
public:
    SummaryLine(QString left, QString right, QColor ink, QColor quiet)
        : left_(std::move(left)), right_(std::move(right)), ink_(ink), quiet_(quiet)
    {
        setFixedHeight(24);
        // Both texts are painted, so without this a screen reader would find an empty widget.
        setAccessibleName(left_ + QStringLiteral(", ") + right_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const TextStyle left = TextStyle::system(13);
        const TextStyle right = TextStyle::system(12).tabular();
        // Both texts share the left one's baseline, so the smaller right text lines up with it
        // instead of being centred on its own.
        const qreal baseline = (height() - left.height()) / 2 + left.ascent();
        const qreal rightWidth = right.width(right_);
        painter.setPen(quiet_);
        right.draw(painter, {width() - rightWidth, baseline}, right_);
        painter.setPen(ink_);
        // The right text is drawn whole and the left one gets what remains after a gap of 8. On a
        // row 496 wide with 120 on the right, the title has 368 before it is cut. The lower bound
        // of 0 keeps a very long right text from giving a negative width.
        const qreal room = std::max(0.0, width() - rightWidth - 8);
        left.draw(painter, {0, baseline}, TextFit::elided(left_, left, room, Qt::ElideRight));
    }

private:
    QString left_;
    QString right_;
    QColor ink_;
    QColor quiet_;
};

} // namespace

FirstRunView::FirstRunView(Fields fields, QWidget* parent) : QWidget(parent)
{
    setFixedSize(560, 520);
    setAutoFillBackground(true);
    // The layout has to exist before setFields, because build adds the page to it through
    // layout().
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    setFields(std::move(fields));
}

// The one way to change what the view shows. The palette is worked out before build, as every page
// takes its colours from pal_.
void FirstRunView::setFields(Fields fields)
{
    fields_ = std::move(fields);
    pal_ = Palette::at(fields_.now);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, qColor(pal_.paper));
    colors.setColor(QPalette::WindowText, qColor(pal_.ink));
    setPalette(colors);
    build();
}

void FirstRunView::build()
{
    // The call may come from a button inside the old content, whose click is still being handled,
    // so that content is hidden now and deleted when the event loop gets to it.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* page = new QVBoxLayout(content_);
    page->setContentsMargins(32, 32, 32, 32);
    page->setSpacing(0);
    switch (fields_.step) {
    case Step::welcome:
        welcome(*page);
        break;
    case Step::found:
        foundPage(*page);
        break;
    case Step::find:
        findPage(*page);
        break;
    }
    layout()->addWidget(content_);
    // Content added to a window that is already open starts hidden. On the first build the window
    // is not visible yet, and showing it shows the content too.
    if (isVisible())
        content_->show();
}

// The logo and the words on top, one row for each kind of source, and a bar that the stretch
// pushes to the bottom edge.
void FirstRunView::welcome(QVBoxLayout& page)
{
    page.addWidget(new LogoMarkView(LogoMark::stripe(fields_.now), {44, 38}));
    page.addWidget(below(16, settingsLabel(QStringLiteral("Kelvoy"), TextStyle::serif(26), qColor(pal_.ink), false,
                                           nullptr)));
    page.addWidget(below(8, settingsLabel(QStringLiteral("Your calendar in the tray. It shows what's next, when to "
                                                         "leave, and how your week looks."),
                                          TextStyle::system(13), qColor(pal_.quiet), true, nullptr)));
    page.addWidget(below(32, new BlockTitle(QStringLiteral("Start with your calendars"), pal_)));
    auto* sources = new QWidget;
    QBoxLayout* rows = tight(new QVBoxLayout(sources), 12);
    rows->addWidget(systemRow());
    rows->addWidget(googleRow());
    page.addWidget(below(12, sources));
    page.addSpacing(24);
    page.addStretch(1);
    auto* bar = tight(new QHBoxLayout, 0);
    bar->addWidget(settingsLabel(QStringLiteral("Your events are not sent to us."), TextStyle::system(12),
                                 qColor(pal_.quiet), false, nullptr));
    bar->addStretch(1);
    // One source is enough to go on: folder access or a single Google account. Without either the
    // button is a quiet "Not now", but it runs the same onNext, so the step can be passed with no
    // calendar connected.
    if (fields_.systemAllowed || fields_.googleCount > 0) {
        PillButton* next = phaseButton(QStringLiteral("Next"), fields_.now, false);
        connect(next, &PillButton::clicked, this, [action = fields_.onNext] { action(); });
        bar->addWidget(next);
    } else {
        auto* notNow = new PlainButton({{QStringLiteral("Not now"), TextStyle::system(13, QFont::Medium),
                                         qColor(pal_.quiet)}});
        notNow->setAccessibleName(QStringLiteral("Not now"));
        connect(notNow, &PlainButton::clicked, this, [action = fields_.onNext] { action(); });
        bar->addWidget(notNow);
    }
    page.addLayout(bar);
}

// Takes over the controls, which get the row as their parent through the layout. The words have
// the stretch, so a long explanation wraps while the controls stay at the right.
QWidget* FirstRunView::sourceRow(const QString& name, const QString& explanation, QColor explanationColor,
                                 const QList<QWidget*>& controls)
{
    auto* row = new QWidget;
    QBoxLayout* line = tight(new QHBoxLayout(row), 16);
    QBoxLayout* words = tight(new QVBoxLayout, 2);
    words->addWidget(settingsLabel(name, TextStyle::system(13, QFont::Medium), qColor(pal_.ink), false, row));
    words->addWidget(settingsLabel(explanation, TextStyle::system(12), explanationColor, true, row));
    line->addLayout(words, 1);
    line->addSpacing(8);
    QBoxLayout* buttons = tight(new QHBoxLayout, 8);
    for (QWidget* control : controls)
        buttons->addWidget(control);
    line->addLayout(buttons);
    return row;
}

// Access that is already given wins over systemDenied. Both button labels run the same onAllow;
// the view doesn't decide what that does.
QWidget* FirstRunView::systemRow()
{
    QWidget* control = nullptr;
    if (fields_.systemAllowed) {
        control = settingsLabel(QStringLiteral("Allowed"), TextStyle::system(12), qColor(pal_.quiet), false, nullptr);
    } else {
        PillButton* allow = phaseButton(
            fields_.systemDenied ? QStringLiteral("Show Folder") : QStringLiteral("Allow access"), fields_.now, true);
        connect(allow, &PillButton::clicked, this, [action = fields_.onAllow] { action(); });
        control = allow;
    }
    return sourceRow(QStringLiteral("Calendar folders"), fields_.folderExplanation, qColor(pal_.quiet), {control});
}

// The order is the rule: a problem hides everything else, then comes a running sign-in, then the
// number of accounts. With 2 accounts and a sign-in under way the browser hint shows; once that
// ends without a problem, "2 accounts connected." does.
QString FirstRunView::googleExplanation(const Fields& fields)
{
    if (fields.googleProblem)
        return *fields.googleProblem;
    if (fields.googleBusy)
        return QStringLiteral("Finish signing in in your browser. If Google won't let you in, sync Google into "
                              "your calendar folder instead.");
    if (fields.googleCount > 0)
        return counted(fields.googleCount, "account", "accounts") + QStringLiteral(" connected.");
    return QStringLiteral("Signs in with your browser. You can add more than one account.");
}

QWidget* FirstRunView::googleRow()
{
    QList<QWidget*> controls;
    // The folder is offered next to the browser sign-in while that runs or after it failed, in
    // line with the advice in the explanation.
    if (fields_.googleBusy || fields_.googleProblem) {
        PillButton* folder = showFolderButton(pal_);
        connect(folder, &PillButton::clicked, this, [action = fields_.onShowFolder] { action(); });
        controls.append(folder);
    }
    const QString label = fields_.googleBusy       ? QStringLiteral("Waiting…")
                          : fields_.googleCount > 0 ? QStringLiteral("Add another")
                                                    : QStringLiteral("Add account");
    PillButton* add = smallLineButton(label, pal_);
    // Keeps a second sign-in from being started here while one is waiting.
    add->setEnabled(!fields_.googleBusy);
    connect(add, &PillButton::clicked, this, [action = fields_.onGoogle] { action(); });
    controls.append(add);
    const QColor explained = fields_.googleProblem ? qColor(Ink::warm) : qColor(pal_.quiet);
    return sourceRow(QStringLiteral("Google Calendar"), googleExplanation(fields_), explained, controls);
}

// No value means reading isn't finished, which is different from a result with 0 events. In the
// second case the calendars go unmentioned, however many there are. With 3 calendars and 1 event
// it reads "3 calendars, 1 event in the next three weeks".
QString FirstRunView::headline(const std::optional<Found>& found)
{
    if (!found)
        return QStringLiteral("Reading your calendar…");
    if (found->events == 0)
        return QStringLiteral("No events in the next three weeks");
    return counted(found->calendars, "calendar", "calendars") + QStringLiteral(", ") +
           counted(found->events, "event", "events") + QStringLiteral(" in the next three weeks");
}

// Until there is a result, the page is just the headline and the button, which works all the same.
// After that, routine and trips appear if there are any, while the home time zone has its group in
// every result.
void FirstRunView::foundPage(QVBoxLayout& page)
{
    page.addWidget(new BlockTitle(QStringLiteral("Your calendar"), pal_));
    page.addWidget(below(4, settingsLabel(headline(fields_.found), TextStyle::serif(22), qColor(pal_.ink), true,
                                          nullptr)));
    if (const auto& found = fields_.found) {
        if (!found->habits.isEmpty()) {
            QList<QWidget*> rows;
            // The habit's marker colour depends on day or night, because the text lies on the
            // page's paper.
            for (const Found::Habit& habit : found->habits)
                rows.append(line(habit.title, habit.when, qColor(habit.ink, pal_.isNight)));
            // Added as the group's last row, so the note goes away together with the routine it
            // explains.
            rows.append(below(8, settingsLabel(QStringLiteral("Routine is drawn quietly so everything else stands "
                                                              "out. Right-click an event to change this."),
                                               TextStyle::system(12), qColor(pal_.quiet), true, nullptr)));
            group(page, QStringLiteral("Routine"), rows);
        }
        if (!found->trips.isEmpty()) {
            QList<QWidget*> rows;
            for (const Found::Trip& trip : found->trips)
                rows.append(line(trip.place, trip.dates, qColor(pal_.ink)));
            group(page, QStringLiteral("Trips"), rows);
        }
        group(page, QStringLiteral("Home time zone"),
              {line(found->home, QStringLiteral("Trips show the difference from it"), qColor(pal_.ink))});
    }
    page.addSpacing(16);
    page.addStretch(1);
    mainButtonRow(page, QStringLiteral("Next"), fields_.onNext);
}

// The rows come without a parent and belong to the block from here on. Title and rows are one
// block, so the 16 above separates whole groups and the rows stay close together.
void FirstRunView::group(QVBoxLayout& page, const QString& title, const QList<QWidget*>& rows)
{
    auto* block = new QWidget;
    QBoxLayout* layout = tight(new QVBoxLayout(block), 0);
    auto* heading = new BlockTitle(title, pal_);
    heading->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(heading);
    for (QWidget* row : rows)
        layout->addWidget(row);
    page.addWidget(below(16, block));
}

QWidget* FirstRunView::line(const QString& left, const QString& right, QColor ink)
{
    return new SummaryLine(left, right, ink, qColor(pal_.quiet));
}

// The last step: the shortcuts, the login choice and, if the desktop asks for it, a way to approve
// autostart. Its main button runs onDone where the step before runs onNext.
void FirstRunView::findPage(QVBoxLayout& page)
{
    page.addWidget(new BlockTitle(QStringLiteral("Where to find it"), pal_));
    page.addWidget(below(4, settingsLabel(QStringLiteral("Kelvoy lives in the tray"), TextStyle::serif(22),
                                          qColor(pal_.ink), false, nullptr)));
    auto* keys = new QWidget;
    QBoxLayout* rows = tight(new QVBoxLayout(keys), 0);
    // The shortcuts are plain text here and not read from a setting, so a change to the real keys
    // has to be made in this list as well.
    for (const KeysPage::Key& key : {KeysPage::Key{QStringLiteral("Today's panel"), QStringLiteral("Ctrl+Alt+P")},
                                     KeysPage::Key{QStringLiteral("The week"), QStringLiteral("Ctrl+Alt+W")},
                                     KeysPage::Key{QStringLiteral("Add, find or change an event"),
                                                   QStringLiteral("Ctrl+Alt+Space")},
                                     KeysPage::Key{QStringLiteral("Join the current call"), QStringLiteral("Ctrl+Alt+J")}})
        rows->addWidget(KeysPage::row(key, pal_));
    page.addWidget(below(20, keys));
    page.addWidget(below(12, settingsLabel(QStringLiteral("These work from any app. If no tray shows the icon (GNOME "
                                                          "needs its AppIndicator extension), these keys still open "
                                                          "Kelvoy."),
                                           TextStyle::system(12), qColor(pal_.quiet), true, nullptr)));
    page.addWidget(below(20, loginLine()));
    // This row hangs on loginNeedsApproval alone and not on the box above it, so ticking or
    // clearing the box changes nothing here until new fields arrive.
    if (fields_.loginNeedsApproval) {
        auto* approval = new QWidget;
        QBoxLayout* row = tight(new QHBoxLayout(approval), 12);
        row->addWidget(settingsLabel(QStringLiteral("Your desktop wants you to approve this."), TextStyle::system(12),
                                     qColor(pal_.quiet), false, approval));
        PillButton* open = smallLineButton(QStringLiteral("Show Autostart Folder"), pal_, approval);
        connect(open, &PillButton::clicked, this, [action = fields_.onShowAutostart] { action(); });
        row->addWidget(open);
        row->addStretch(1);
        page.addWidget(below(8, approval));
    }
    page.addSpacing(16);
    page.addStretch(1);
    mainButtonRow(page, QStringLiteral("Open the week"), fields_.onDone);
}

// Gives either a working check box or, for a snapshot, a painted one that takes no clicks.
QWidget* FirstRunView::loginLine()
{
    const QString label = QStringLiteral("Open Kelvoy when you log in");
    // The picture is ticked whatever the real setting is, and openAtLogin is not called at all on
    // this path. Its colour follows the sun at the fields' time, so the same fields give the same
    // picture.
    if (fields_.snapshot)
        return new TickedBox(Sky::phase(Sky::minuteOfDay(fields_.now), Sky::sunTimes(fields_.now)), label,
                             qColor(pal_.ink));
    auto* box = new QCheckBox(label);
    box->setFont(TextStyle::system(13).font());
    QPalette colors = box->palette();
    colors.setColor(QPalette::WindowText, qColor(pal_.ink));
    box->setPalette(colors);
    // Read once for each build and set before the signal is connected, so showing the current
    // state doesn't write it back through set.
    box->setChecked(fields_.openAtLogin.get());
    connect(box, &QCheckBox::toggled, this, [set = fields_.openAtLogin.set](bool on) { set(on); });
    return box;
}

// action may refer to a member of fields_, which the next setFields overwrites, so the handler
// takes a copy of it.
void FirstRunView::mainButtonRow(QVBoxLayout& page, const QString& label, const std::function<void()>& action)
{
    auto* row = tight(new QHBoxLayout, 0);
    row->addStretch(1);
    PillButton* button = phaseButton(label, fields_.now, false);
    connect(button, &PillButton::clicked, this, [action] { action(); });
    row->addWidget(button);
    page.addLayout(row);
}
