#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

// A file Kelvoy writes again and again on its own account: the settings, a cache, a record. A
// write that fails leaves the old file as it was (PrivateFiles); the first failure of a run of
// them is logged with its reason, once, since the next write would only say the same, and the
// next write that works ends the run. Writes may come from any thread.
class SavedFile final {
public:
    // `what` names the file in the log ("events cache"); `kept`, when given, says in the same
    // line what becomes of the data that was not written.
    explicit SavedFile(QString what, QString kept = {});

    // True when the file now holds `data`.
    bool write(const QString& path, const QByteArray& data);

private:
    QString what_;
    QString kept_;
    std::atomic<bool> failing_ = false;
};
