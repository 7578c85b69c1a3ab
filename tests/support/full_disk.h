#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/mount.h>

// A small file system of its own (64 KB in memory), mounted over a folder for as long as the
// value lives, which `fill` takes to the brim: from then on a write there fails as on a full
// disk, while what was written before stays readable. It can be made read-only as well. Mounting takes root's rights, which the
// suites have where they run; a test without them says so and is skipped.
class FullDisk final {
public:
    explicit FullDisk(QString folder) : folder_(std::move(folder))
    {
        QDir().mkpath(folder_);
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Why a test that needs one is skipped where it has none.
    static constexpr const char* cannotMount = "mounting a small file system is not allowed here";

    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const QString& folder() const { return folder_; }

    // Takes every free block but `pagesLeft` (of 4 KB, the least a file on it takes), so that
    // the next bytes written past those fail.
    void fill(int pagesLeft = 0) const
    {
        QFile filler(folder_ + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray page(pageSize, 'f');
        while (filler.write(page) == page.size()) {
        }
        filler.resize(std::max<qint64>(0, filler.size() - qint64(pagesLeft) * pageSize));
    }
    // Gives the blocks back.
    void empty() const { QFile::remove(folder_ + QStringLiteral("/.filler")); }
    // Makes it read-only, as a disk that refuses every change: true when it worked.
    [[nodiscard]] bool makeReadOnly() const
    {
        return ::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    static constexpr qsizetype pageSize = 4096;

    QString folder_;
    bool mounted_ = false;
};
