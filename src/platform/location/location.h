#pragma once

#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <QObject>

#include <optional>

// Where this computer is, from the desktop's positioning service (GeoClue, asked under the
// desktop id "kelvoy" so it matches the installed .desktop file).
//
// The service has no "may I" question that can be asked ahead of time, so permission is read
// from how it answers: nothing is known until its first answer; a fix, or any answer that is
// not an access error, means it may be used; an access error, or several requests in a row that
// time out, mean it may not. Nothing ever waits for a fix: callers ask and are told later.
class Location final : public QObject {
    Q_OBJECT
public:
    enum class Status { notDetermined, authorized, denied };

    // Requests that time out in a row before the service counts as refusing.
    static constexpr int timeoutsBeforeDenied = 3;
    static constexpr int requestTimeoutMs = 30000;

    // Takes the source over; a null source means there is no positioning service at all.
    explicit Location(QGeoPositionInfoSource* source, QObject* parent = nullptr);
    // The desktop's own service, made on first use.
    static Location& shared();

    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] bool authorized() const { return status_ == Status::authorized; }
    [[nodiscard]] std::optional<QGeoCoordinate> lastFix() const { return lastFix_; }

    // Asks once for a fresh position; the answer comes through `fixed` or a status change.
    void requestFix();

Q_SIGNALS:
    void statusChanged(Location::Status status);
    void fixed(const QGeoCoordinate& coordinate);

private:
    void setStatus(Status status);
    void onPosition(const QGeoPositionInfo& info);
    void onError(QGeoPositionInfoSource::Error error);

    QGeoPositionInfoSource* source_ = nullptr;
    Status status_ = Status::notDetermined;
    int timeouts_ = 0;
    std::optional<QGeoCoordinate> lastFix_;
};
