#pragma once

#include <QObject>
#include <QString>

// The process's named notifications, without object or payload ("KelvoyPrefsChanged", …).
// Posting and observing both happen on the GUI thread.
class NoticeHub final : public QObject {
    Q_OBJECT
public:
    static NoticeHub& shared();
    void post(const QString& name) { Q_EMIT posted(name); }

Q_SIGNALS:
    void posted(const QString& name);
};
