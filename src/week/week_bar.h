#pragma once

#include "base/date.h"
#include "core/palette.h"
#include "week/week_mode.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class BarArrow;
class BarButton;
class CapsuleGroup;
class QMenu;
class Blend;
class WeekBarTitle;

// The 40-point bar across the top of the week window: the page's title (the week's dates, the
// live headline or a fixed heading), a passing note after a copy, the Week / Month / Year
// switch, New event, the paging group, the More menu and Settings. Every action leaves through
// a callback of its owner; its only state is the note. The owner hands it new inputs whenever
// they change.
class WeekBar final : public QWidget {
    Q_OBJECT
public:
    using Mode = WeekMode;

    static constexpr int barHeight = 40;
    // The row's leading inset in pictures, where the window buttons would sit on the left; a
    // live window's bar lies under the window manager's title bar and takes `liveInset`.
    static constexpr qreal pictureInset = 84;
    static constexpr qreal liveInset = 12;
    static constexpr int wideWidth = 900;

    struct Inputs {
        Date weekStart;
        Date now;
        int offset = 0;
        bool iconHidden = false;
        bool snapshot = false;
        std::optional<QString> headline;
        Mode mode = Mode::week;
        bool showsModes = true;
        std::optional<QString> heading;
        qreal leadingInset = pictureInset;
    };
    struct Actions {
        std::function<void()> onPrev = [] {};
        std::function<void()> onNext = [] {};
        std::function<void()> onToday = [] {};
        std::function<void()> onNew = [] {};
        std::function<int()> onShare = [] { return 0; };
        std::function<void()> onPanel = [] {};
        std::function<void()> onSettings = [] {};
        std::function<void(Mode)> onMode = [](Mode) {};
        std::function<void()> onHeadline = [] {};
    };

    WeekBar(Inputs inputs, Actions actions, QWidget* parent = nullptr);
    ~WeekBar() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs& inputs() const { return inputs_; }

    // The week's dates: "March 3 to 9", "Mar 30 to Apr 5", with ", 2026" when the last day
    // lies in another year than `now`.
    [[nodiscard]] static QString title(Date weekStart, Date now);
    // The week of the year of the page's second day.
    [[nodiscard]] static int weekNumber(Date weekStart);
    // How far the page is from today in words: "1 week ahead", "3 days back".
    [[nodiscard]] static QString away(int offset, Mode mode);
    // The headline's lead and rest, split before the first of its sentences that begins with
    // one of the headline's words.
    [[nodiscard]] static std::pair<QString, QString> split(const QString& headline);
    // The note a copy of `count` free times shows.
    [[nodiscard]] static QString copyNote(int count);

    // Shows the copy note for `count` copied slots, and clears it 1.8 s later.
    void copied(int count);
    [[nodiscard]] const std::optional<QString>& note() const { return note_; }
    [[nodiscard]] bool isWide() const { return width() >= wideWidth; }
    [[nodiscard]] QMenu* moreMenu() const { return more_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildModes();
    QWidget* buildPaging();
    void buildMore();
    void refresh();
    void refreshMenu();
    void fadeNote(qreal to, double seconds);
    [[nodiscard]] Palette palette() const;

    Inputs inputs_;
    Actions actions_;
    std::optional<QString> note_;
    qreal noteOpacity_ = 0;
    WeekBarTitle* titleView_ = nullptr;
    QWidget* noteView_ = nullptr;
    QWidget* modes_ = nullptr;
    QList<BarButton*> modeButtons_;
    BarButton* newEvent_ = nullptr;
    CapsuleGroup* paging_ = nullptr;
    BarArrow* prev_ = nullptr;
    BarButton* today_ = nullptr;
    BarArrow* next_ = nullptr;
    BarButton* moreButton_ = nullptr;
    QMenu* more_ = nullptr;
    BarArrow* settings_ = nullptr;
    Blend* noteFade_ = nullptr;
    qreal noteFrom_ = 0;
    qreal noteTo_ = 0;
};
