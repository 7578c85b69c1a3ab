#pragma once

#include "core/cal_info.h"
#include "core/palette.h"
#include "settings/calendar_groups.h"

#include <QSet>
#include <QWidget>

#include <optional>

class CalendarConnections;
class Defaults;
class QScrollArea;
class QVBoxLayout;
class Store;

// The "Calendars" settings page: the calendar folder (its access, another folder) and the
// Google accounts (add, sign in again, remove) above, and below every calendar the store knows,
// grouped by account, each shown or hidden, given its title colour, and noted when it has
// nothing in the store's window. It keeps only the folded groups ("collapsedAccounts") and what a
// sign-in said; everything else lives in the store and is drawn again whenever it changes.
class CalendarsPage final : public QWidget {
    Q_OBJECT
public:
    CalendarsPage(Store& store, CalendarConnections& connections, Defaults& defaults, const Palette& pal,
                  QWidget* parent = nullptr);

    static inline const QString collapsedKey = QStringLiteral("collapsedAccounts");

    // Whether a browser sign-in started here is running.
    [[nodiscard]] bool connecting() const { return connecting_; }

private:
    struct Status {
        QString text;
        bool bad = false;
    };

    void renderSoon();
    void render();
    QWidget* folderRow();
    QWidget* accountRow(const QString& address);
    QWidget* addRow();
    QWidget* list();
    QWidget* group(const CalendarGroup& group);
    QWidget* groupHeader(const CalendarGroup& group, bool folded);
    QWidget* calendarRow(const CalInfo& calendar, int count);
    void chooseFolder();
    void signIn(bool adding);
    void confirmRemoval(const QString& address);
    void setShown(const QList<CalInfo>& calendars, bool shown);
    void fold(const QString& name);

    Store& store_;
    CalendarConnections& connections_;
    Defaults& defaults_;
    Palette pal_;
    bool connecting_ = false;
    std::optional<Status> status_;
    QSet<QString> collapsed_;
    bool renderPending_ = false;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};
