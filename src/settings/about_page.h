#pragma once

#include "base/date.h"
#include "core/palette.h"

#include <QWidget>

class NoticeHub;
class PillButton;
class QCheckBox;
class QLabel;
class Store;
class Updater;

// The "About" settings page: the mark, name and version, the update switch and button bound to
// the updater, the privacy promise and credits, the acknowledgements and a way back to the
// welcome window. It keeps no state and writes no setting of its own.
class AboutPage final : public QWidget {
    Q_OBJECT
public:
    AboutPage(const Store& store, const Palette& pal, Updater& updater, NoticeHub& hub, QWidget* parent = nullptr);

    // The update row's explanation for a feed address; none says updates come with the package.
    static QString updateExplanation(const QUrl& feed);
    // "Last checked " and the moment as a short date and time.
    static QString lastChecked(Date at);

private:
    QWidget* titleRow(const Store& store);
    QWidget* updateBlock();
    QWidget* privacyBlock();
    void showUpdater();

    Palette pal_;
    Updater& updater_;
    NoticeHub& hub_;
    QCheckBox* automatic_ = nullptr;
    PillButton* check_ = nullptr;
    QLabel* lastCheck_ = nullptr;
};
