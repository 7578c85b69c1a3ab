#pragma once

#include "settings/settings_page.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class Defaults;

// The screenshot run: the program's own windows, opened where nobody sees them, pictured one
// after another into the screenshot folder (the week window, the today panel, then each page
// of a new settings window), with an optional synthetic click on the week window first; the
// event loop ends after the last page. It leaves "settingsPage" at the last page shot.
class ShootRun final : public QObject {
    Q_OBJECT
public:
    // The windows as the running program has them.
    struct Windows {
        std::function<void()> showWeek;
        std::function<QWidget*()> week;
        std::function<void()> showPanel;
        std::function<QWidget*()> panel;
        std::function<bool()> commandOpen;
        std::function<void()> closeCommand;
        // Drops the settings window there is, opens a new one on the stored page and hands it.
        std::function<QWidget*()> reopenSettings;
    };

    static constexpr int firstPicturesMs = 2000;
    static constexpr int settleMs = 800;
    static constexpr int attempts = 7;

    ShootRun(Windows windows, Defaults& defaults, QObject* parent = nullptr);

    // Opens the week window and the panel and schedules the pictures.
    void start();

    // Where the click test clicks a window of that content size, measured from the bottom left.
    [[nodiscard]] static QPointF clickPoint(QSizeF content);
    // A point the way the click line prints it: "(1017.0, 780.0)".
    [[nodiscard]] static QString pointText(QPointF point);

private:
    void pictures();
    void clickTest(QWidget& week);
    void shootSettings(QList<SettingsPage> pages);
    void tryShot(QList<SettingsPage> pages, int attempt);

    Windows windows_;
    Defaults& defaults_;
    QPointer<QWidget> settings_;
};
