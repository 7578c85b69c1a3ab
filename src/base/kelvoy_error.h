#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A thrown failure whose description is a finished sentence a window may show as it is.
// Every error value Kelvoy throws derives from it, so a catcher that only shows the outcome
// needs one catch.
class DescribedError : public std::exception {
public:
    explicit DescribedError(QString description)
        : description_(std::move(description)), utf8_(description_.toUtf8()) {}

    [[nodiscard]] const QString& description() const { return description_; }
    [[nodiscard]] const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString description_;
    QByteArray utf8_;
};

// The shared failure with a message of its own.
class KelvoyError : public DescribedError {
public:
    explicit KelvoyError(QString message) : DescribedError(std::move(message)) {}
    [[nodiscard]] const QString& message() const { return description(); }
};
