#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// A file's bytes mapped into memory rather than copied, for files of megabytes read once at
// start. Kelvoy replaces its files by renaming a new one over them, never by writing into them,
// so the mapped bytes stay as they were for as long as this lives.
class MappedFile final {
public:
    explicit MappedFile(const QString& path);

    // The bytes, valid while this lives; none when the file is missing or unreadable.
    [[nodiscard]] const std::optional<QByteArray>& bytes() const { return bytes_; }

private:
    QFile file_;
    std::optional<QByteArray> bytes_;
};
