/*
 * Builds the Calendars settings page out of the store's state and turns clicks into changes of
 * that state. render throws the whole content away and builds it again: the source rows on top,
 * then the grouped list in its scroll area. The controls write to the store, the connections or
 * the defaults, and the store's signals lead back through renderSoon to a new render. Folding and
 * the end of a sign-in, which are kept in the page itself, ask for that redraw directly. Browser
 * sign-in runs as a coroutine that may outlast the page, so it holds the page by a guarded
 * pointer.
 */
#include "settings/calendars_page.h"

#include "base/defaults.h"
#include "core/ink.h"
#include "settings/calendar_connections.h"
#include "settings/page_buttons.h"
#include "settings/page_layout.h"
#include "store/store.h"
#include "ui/colors.h"
#include "ui/plain_scroll.h"
#include "ui/swatch_menu.h"
#include "ui/page_heading.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"
#include "ui/setting_row.h"
#include "ui/settings_label.h"
#include "ui/text_fit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A plain child widget paints no background of its own, so the line turns on autoFillBackground
// and sets the Window colour that Qt then fills with.
QWidget* hairline(const Palette& pal)
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette colors = line->palette();
    colors.setColor(QPalette::Window, qColor(pal.hair));
    line->setPalette(colors);
    return line;
}

// The label has no parent yet; the layout it is added to gives it one.
QLabel* quiet(const QString& text, const Palette& pal, bool wraps = false)
{
    return settingsLabel(text, TextStyle::system(12), qColor(pal.quiet), wraps, nullptr);
}

// A calendar's name on one line in its title colour, cut with "…" when the row is too narrow.
class CalendarName final : public QWidget {
public:
    // The name is painted rather than set on a label, so the accessible name carries it to screen
    // readers and the tooltip gives it in full when the row cuts it. The small minimum width is
    // what lets the row squeeze it.
    CalendarName(QString name, QColor color) : name_(std::move(name)), color_(color)
    {
        setToolTip(name_);
        setAccessibleName(name_);
        setMinimumWidth(24);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(style().height())));
    }

    // The width is rounded up so that a name given its full hint is not cut for a fraction of a
    // pixel.
    [[nodiscard]] QSize sizeHint() const override { return {int(std::ceil(style().width(name_))), height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(color_);
        style().draw(painter, {0, style().ascent()}, TextFit::elided(name_, style(), width(), Qt::ElideRight));
    }

private:
    // Hides QWidget::style(): inside this class style() means the text style. It is made on first
    // use and shared by every name, so measuring, cutting and drawing agree.
    static const TextStyle& style()
    {
        static const TextStyle text = TextStyle::system(13);
        return text;
    }

    QString name_;
    QColor color_;
};

// The title colour menu: the calendar's swatch as the face, one item per colour. The face lies on
// the page's paper, so it takes the look's colour, as the name beside it does: the day colour of
// "Default" is the dark ink, which vanishes on the night paper.
QToolButton* colorMenu(Store& store, const CalInfo& calendar, const Palette& pal)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    // With InstantPopup Qt would draw its menu arrow over the small face, so the style sheet takes
    // it away.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }"));
    button->setIcon(QIcon(QPixmap::fromImage(swatch(store.shape(calendar.id), pal.isNight))));
    button->setIconSize({12, 12});
    button->setFixedWidth(18);
    button->setToolTip(QStringLiteral("Title color for this calendar"));
    button->setAccessibleName(QStringLiteral("Title color for ") + calendar.name);
    auto* menu = new QMenu(button);
    // The menu can be used long after this function returns, so the id is captured by value; the
    // store is captured by reference and must outlive the button. Nothing here repaints the
    // swatch: the page does that when the store reports a change.
    addSwatchItems(*menu, [&store, id = calendar.id](CalendarShape shape) { store.setShape(id, shape); });
    button->setMenu(menu);
    return button;
}

} // namespace

// The cast on body_ relies on tight returning the very layout it was given, which is a QVBoxLayout
// here.
CalendarsPage::CalendarsPage(Store& store, CalendarConnections& connections, Defaults& defaults, const Palette& pal,
                             QWidget* parent)
    : QWidget(parent), store_(store), connections_(connections), defaults_(defaults), pal_(pal),
      body_(static_cast<QVBoxLayout*>(tight(new QVBoxLayout(this), 0)))
{
    // Read before the first render, since group looks up each name here to decide whether to draw
    // it folded. With nothing saved, every group starts open.
    const QStringList collapsed = defaults.stringList(collapsedKey).value_or(QStringList());
    collapsed_ = QSet<QString>(collapsed.begin(), collapsed.end());
    body_->addWidget(new PageHeading(QStringLiteral("Calendars"),
                                     QStringLiteral("Events are colored by the time of day. Each calendar's titles use "
                                                    "its own color. Click a swatch to change it."),
                                     pal));
    // The list works because these signals share one signature; a signal with other parameters
    // would need a connect of its own.
    for (auto changed : {&Store::calendarsChanged, &Store::googleAccountsChanged, &Store::needsSignInChanged,
                         &Store::hiddenChanged, &Store::systemAccessChanged, &Store::eventsChanged,
                         &Store::chosenShapesChanged})
        connect(&store, changed, this, &CalendarsPage::renderSoon);
    render();
}

// A change often comes with others, and may come from a control of this page: draw once, later.
void CalendarsPage::renderSoon()
{
    // exchange sets the flag and returns its old value, so three signals in a row start one timer
    // and cause one render.
    if (std::exchange(renderPending_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so that a change arriving during render books another pass
        // instead of being lost.
        renderPending_ = false;
        render();
    });
}

// Rebuilds everything below the heading. The order matters: the scroll position is read while the
// old scroll area still exists, and list then replaces scroll_ before the end of the function uses
// it again.
void CalendarsPage::render()
{
    const int scrolled = scroll_ ? scroll_->verticalScrollBar()->value() : 0;
    // render can run inside the click of a button that lies in the old content, as signIn does, so
    // deleting it at once would destroy the button while it is still emitting. It is hidden
    // straight away because deleteLater waits for the event loop, and both contents would show
    // until then.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    QBoxLayout* layout = tight(new QVBoxLayout(content_), 0);
    QBoxLayout* sources = tight(new QVBoxLayout, 12);
    sources->addWidget(folderRow());
    for (const QString& address : store_.googleAccounts())
        sources->addWidget(accountRow(address));
    sources->addWidget(addRow());
    layout->addLayout(sources);
    layout->addSpacing(24);
    layout->addWidget(hairline(pal_));
    layout->addWidget(list(), 1);
    body_->addWidget(content_, 1);
    // A child made after its parent became visible starts out hidden, so it is shown here. On the
    // first render, from the constructor, the page itself is not visible yet and its own show
    // brings the content along.
    if (isVisible())
        content_->show();
    // The new scroll bar has no range until the layout has run, and setting a value of, say, 300
    // now would be clamped to 0. The timer waits one turn of the event loop, and with scroll_ as
    // its context it is dropped if another render deletes that area first.
    if (scroll_)
        QTimer::singleShot(0, scroll_, [scroll = scroll_, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

// With full access the row states it in words; otherwise a button calls allow(), and its label
// tells whether access is still to be asked for or the folder is to be shown. Choosing another
// folder is offered in both cases.
QWidget* CalendarsPage::folderRow()
{
    using Access = StoreSources::SystemAccess;
    const CalendarConnections::Folder folder = connections_.folder();
    auto* controls = new QWidget;
    QBoxLayout* row = tight(new QHBoxLayout(controls), 8);
    if (folder.access == Access::full) {
        row->addWidget(quiet(QStringLiteral("Allowed"), pal_));
    } else {
        PillButton* allow = smallLineButton(
            folder.access == Access::notDetermined ? QStringLiteral("Allow access") : QStringLiteral("Show Folder"), pal_);
        connect(allow, &PillButton::clicked, this, [this] { connections_.allow(); });
        row->addWidget(allow);
    }
    PillButton* choose = smallLineButton(QStringLiteral("Choose folder…"), pal_);
    connect(choose, &PillButton::clicked, this, &CalendarsPage::chooseFolder);
    row->addWidget(choose);
    return new SettingRow(QStringLiteral("Calendar folders"), CalendarConnections::explanation(folder), pal_, controls);
}

// open() returns at once, so the dialog outlives this function and deletes itself on closing. It
// starts in the folder used now. Cancelling emits no fileSelected, which leaves the folder as it
// was.
void CalendarsPage::chooseFolder()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Choose the calendar folder"), connections_.folder().root);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& root) {
        if (!root.isEmpty())
            connections_.choose(root);
    });
    dialog->open();
}

// An account listed in needsSignIn gets an extra button and a different explanation; Remove is
// there either way.
QWidget* CalendarsPage::accountRow(const QString& address)
{
    const bool expired = store_.needsSignIn().contains(address);
    auto* controls = new QWidget;
    QBoxLayout* row = tight(new QHBoxLayout(controls), 8);
    if (expired) {
        PillButton* again = phaseButton(QStringLiteral("Sign in again"), store_.now(), true);
        // One sign-in runs at a time, so the button rests while another is under way. signIn
        // checks the same flag itself.
        again->setEnabled(!connecting_);
        connect(again, &PillButton::clicked, this, [this] { signIn(false); });
        row->addWidget(again);
    }
    PillButton* remove = smallLineButton(QStringLiteral("Remove"), pal_);
    // The address is copied into the handler, because the reference belongs to the caller's loop
    // and is gone by the time of a click.
    connect(remove, &PillButton::clicked, this, [this, address] { confirmRemoval(address); });
    row->addWidget(remove);
    const QString explanation = expired ? QStringLiteral("Google stopped accepting this sign-in. Its events are from "
                                                         "the last time it worked.")
                                        : QStringLiteral("Google");
    return new SettingRow(address, explanation, pal_, controls);
}

// One row serves three states: ready to add, waiting for the browser, and reporting how the last
// sign-in ended. The waiting label wins over the others, whatever accounts exist.
QWidget* CalendarsPage::addRow()
{
    auto* line = new QWidget;
    QBoxLayout* row = tight(new QHBoxLayout(line), 12);
    const QString label = connecting_                        ? QStringLiteral("Waiting for Google in your browser…")
                          : store_.googleAccounts().isEmpty() ? QStringLiteral("Add a Google account")
                                                              : QStringLiteral("Add another Google account");
    PillButton* add = phaseButton(label, store_.now(), true, line);
    add->setEnabled(!connecting_);
    connect(add, &PillButton::clicked, this, [this] { signIn(true); });
    row->addWidget(add);
    // The folder is offered as another way in while the browser is open, and after a sign-in that
    // failed.
    if (connecting_ || (status_ && status_->bad)) {
        PillButton* folder = showFolderButton(pal_, line);
        connect(folder, &PillButton::clicked, this, [this] { connections_.showFolder(); });
        row->addWidget(folder);
    }
    if (status_) {
        QLabel* said = settingsLabel(status_->text, TextStyle::system(12),
                                     status_->bad ? qColor(Ink::warm) : qColor(pal_.quiet), true, line);
        // Holds a long problem text to two lines of the label's font, so it can't push the list
        // down.
        said->setMaximumHeight(said->fontMetrics().lineSpacing() * 2);
        row->addWidget(said, 1);
    } else {
        // Stands in for the missing message and keeps the button at the left.
        row->addStretch(1);
    }
    return line;
}

// Both sign-in buttons end here; adding is false for a renewed sign-in, which then ends without a
// "Connected" message. The flag goes up and the old message is cleared before the redraw, so the
// page shows the waiting state before the browser step begins.
void CalendarsPage::signIn(bool adding)
{
    if (connecting_)
        return;
    connecting_ = true;
    status_.reset();
    render();
    // The lambda captures nothing and gets all it needs as parameters, because a coroutine keeps
    // its parameters but not the captures of a temporary lambda, which would be gone after the
    // first suspension. The account list is copied before the sign-in starts, as the base for
    // finding the new address.
    [](QPointer<CalendarsPage> self, CalendarConnections& connections, QStringList before,
       bool added) -> QCoro::Task<> {
        const CalendarConnections::SignIn result = co_await connections.signIn();
        // The page may have been closed while the browser was open. Nothing of self may be touched
        // before this check.
        if (!self)
            co_return;
        // Cleared on success and on failure alike, since both sign-in buttons stay disabled while
        // it is set.
        self->connecting_ = false;
        if (result.problem) {
            self->status_ = Status{*result.problem, true};
        } else if (added) {
            // The new account is the first address that was not there before: with a@x before and
            // a@x, b@x after, the message names b@x. If an account already on the list was signed
            // in again, there is no new address and no message.
            for (const QString& address : self->store_.googleAccounts()) {
                if (!before.contains(address)) {
                    self->status_ = Status{QStringLiteral("Connected ") + address + QLatin1Char('.'), false};
                    break;
                }
            }
        }
        self->renderSoon();
    }(this, connections_, store_.googleAccounts(), adding);
}

// The question is asked without blocking, so the removal happens in the finished handler. The
// address is copied for it, since the caller's string may be gone by then.
void CalendarsPage::confirmRemoval(const QString& address)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Remove ") + address + QLatin1Char('?'),
                                QStringLiteral("Remove ") + address + QLatin1Char('?'), QMessageBox::NoButton, this);
    box->setInformativeText(QStringLiteral("Its calendars are removed from Kelvoy. Nothing changes in Google."));
    QPushButton* remove = box->addButton(QStringLiteral("Remove"), QMessageBox::DestructiveRole);
    box->addButton(QStringLiteral("Keep"), QMessageBox::RejectRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for every way of closing the box, Escape included, so the clicked button is
    // compared and anything but Remove leaves the account alone. With WA_DeleteOnClose the box is
    // deleted later, so it can still be asked here.
    connect(box, &QMessageBox::finished, this, [this, box, remove, address] {
        if (box->clickedButton() == qobject_cast<QAbstractButton*>(remove))
            connections_.remove(address);
    });
    box->open();
}

// Returns either a hint or the scrolling groups, and sets scroll_ to match, which render relies
// on.
QWidget* CalendarsPage::list()
{
    if (store_.calendars().isEmpty()) {
        auto* empty = new QWidget;
        QBoxLayout* layout = tight(new QVBoxLayout(empty), 0);
        layout->addSpacing(16);
        layout->addWidget(quiet(QStringLiteral("Nothing here yet. Allow access to the calendar folder or add a "
                                               "Google account."),
                                pal_, true));
        layout->addStretch(1);
        // The previous scroll area goes away with the old content, so a pointer kept here would
        // dangle at the next render.
        scroll_ = nullptr;
        return empty;
    }
    auto* groups = new QWidget;
    QBoxLayout* layout = tight(new QVBoxLayout(groups), 2);
    // Clear of the scroll bar, which always shows.
    layout->setContentsMargins(0, 8, 12, 8);
    for (const CalendarGroup& entry : CalendarGroup::make(store_.calendars(), store_.eventCounts()))
        layout->addWidget(group(entry));
    layout->addStretch(1);
    scroll_ = plainScroll(groups);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* framed = new QWidget;
    QBoxLayout* frame = tight(new QVBoxLayout(framed), 0);
    frame->addWidget(scroll_, 1);
    // Outside the scroll area, so the line stays at the bottom edge while the groups move.
    frame->addWidget(hairline(pal_));
    return framed;
}

QWidget* CalendarsPage::group(const CalendarGroup& group)
{
    const bool folded = collapsed_.contains(group.name);
    auto* view = new QWidget;
    QBoxLayout* layout = tight(new QVBoxLayout(view), 0);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(groupHeader(group, folded));
    // A folded group is its header alone; its rows are not built at all, and fold asks for a
    // redraw to bring them back.
    if (folded)
        return view;
    if (group.noise) {
        QLabel* note = quiet(QStringLiteral("Shown only as all-day items, never as the next event."), pal_);
        note->setContentsMargins(26, 0, 0, 4);
        layout->addWidget(note);
    }
    const QHash<QString, int> counts = store_.eventCounts();
    for (const CalInfo& calendar : group.calendars)
        layout->addWidget(calendarRow(calendar, counts.value(calendar.id)));
    return view;
}

// The box sums up the group: with 5 of 5 shown it is checked, with 0 of 5 empty, with 2 of 5
// partly checked. make gives every group at least one calendar, so total is not 0 here.
QWidget* CalendarsPage::groupHeader(const CalendarGroup& group, bool folded)
{
    const qsizetype total = group.calendars.size();
    const qsizetype shown = std::count_if(group.calendars.begin(), group.calendars.end(),
                                          [this](const CalInfo& c) { return !store_.hidden().contains(c.id); });
    auto* header = new QWidget;
    header->setFixedHeight(32);
    QBoxLayout* row = tight(new QHBoxLayout(header), 8);
    auto* all = new QCheckBox;
    // Needed for the partly checked state. It also makes a click step through three states, so the
    // handler ignores the box's new state and goes by what was shown when the header was built.
    all->setTristate(true);
    all->setAccessibleName(group.name);
    all->setCheckState(shown == total ? Qt::Checked : shown == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
    // A click shows every calendar of the group unless all are shown already.
    connect(all, &QCheckBox::clicked, this, [this, calendars = group.calendars, everything = shown == total] {
        setShown(calendars, !everything);
    });
    row->addWidget(all);
    row->addWidget(settingsLabel(group.name, TextStyle::system(13, QFont::Medium), qColor(pal_.ink), false, header));
    row->addStretch(1);
    row->addSpacing(8);
    row->addWidget(quiet(QStringLiteral("%1 of %2 shown").arg(shown).arg(total), pal_));
    auto* chevron = new PlainButton({{folded ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"),
                                      TextStyle::system(10, QFont::DemiBold), qColor(pal_.quiet), true}},
                                    header);
    chevron->setFixedSize(24, 24);
    chevron->setToolTip(folded ? QStringLiteral("Show its calendars") : QStringLiteral("Hide its calendars"));
    chevron->setAccessibleName(chevron->toolTip());
    // The name is the key under which the fold is stored, so renaming a group opens it again.
    connect(chevron, &PlainButton::clicked, this, [this, name = group.name] { fold(name); });
    row->addWidget(chevron);
    return header;
}

QWidget* CalendarsPage::calendarRow(const CalInfo& calendar, int count)
{
    auto* line = new QWidget;
    line->setFixedHeight(24);
    QBoxLayout* row = tight(new QHBoxLayout(line), 8);
    row->setContentsMargins(24, 0, 0, 0);
    auto* box = new QCheckBox;
    box->setAccessibleName(calendar.name);
    // Set before the signal is connected; the other way round, building a row for a shown calendar
    // would already write to the store.
    box->setChecked(!store_.hidden().contains(calendar.id));
    connect(box, &QCheckBox::toggled, this, [this, calendar](bool on) { setShown({calendar}, on); });
    row->addWidget(box);
    row->addWidget(colorMenu(store_, calendar, pal_));
    row->addWidget(new CalendarName(calendar.name, qColor(store_.shape(calendar.id), pal_.isNight)), 1);
    row->addSpacing(8);
    if (count == 0)
        row->addWidget(quiet(QStringLiteral("Nothing this month"), pal_));
    return line;
}

// Changes a copy of the hidden set and hands it back once, so a whole group is one change to the
// store. Calendars outside the list keep their state: with a and b hidden, showing b and c leaves
// a hidden, while hiding b and c gives a, b and c.
void CalendarsPage::setShown(const QList<CalInfo>& calendars, bool shown)
{
    QSet<QString> hidden = store_.hidden();
    for (const CalInfo& calendar : calendars) {
        if (shown)
            hidden.remove(calendar.id);
        else
            hidden.insert(calendar.id);
    }
    store_.setHidden(hidden);
}

void CalendarsPage::fold(const QString& name)
{
    // remove returns false when the name was not in the set, so this pair of lines is a toggle: an
    // open group gets folded, a folded one opened.
    if (!collapsed_.remove(name))
        collapsed_.insert(name);
    defaults_.setStringList(collapsedKey, QStringList(collapsed_.begin(), collapsed_.end()));
    // The fold is not part of the store, so no store signal would redraw the page. Drawing later
    // also lets the clicked chevron finish its signal first.
    renderSoon();
}
