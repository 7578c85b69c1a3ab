#pragma once

#include "store_fixture.h"

#include "platform/calendarstore/occurrence_cache.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

// The calendar files' contents kept by the occurrence cache, in memory and on disk.
class ContentsFixture : public StoreFixture {
protected:
    ContentsFixture() : cachePath_(settingsDir_.filePath(QStringLiteral("calendars.cache")))
    {
        cache().clear();
        cache().keepOnDisk(cachePath_);
    }
    ~ContentsFixture() override
    {
        cache().waitForDisk();
        cache().keepOnDisk({});
        cache().clear();
    }

    static OccurrenceCache& cache() { return OccurrenceCache::shared(); }

    // What a new process has: the file on disk, nothing in memory.
    static void restart()
    {
        cache().waitForDisk();
        cache().clear();
    }

    [[nodiscard]] std::vector<VdirEvent> march() const
    {
        return store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
    }

    // The titles in March, of one calendar or of all.
    [[nodiscard]] QStringList marchTitles(const std::optional<QStringList>& calendars = std::nullopt) const
    {
        QStringList titles;
        for (const VdirEvent& event : store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1), calendars))
            titles.append(event.title.value_or("-"));
        return titles;
    }

    // Rewrites a file in place with text of the same length and gives it back its modification
    // time: its stamp stays, so only a reader that parses it sees the new text.
    void rewriteKeepingStamp(const QString& relativePath, const QByteArray& text) const
    {
        const QByteArray path = QFile::encodeName(root() + u'/' + relativePath);
        struct stat before {};
        ASSERT_EQ(stat(path.constData(), &before), 0);
        ASSERT_EQ(qint64(before.st_size), text.size());
        QFile file(QString::fromUtf8(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(text);
        file.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }

    static QByteArray event(const QByteArray& title)
    {
        return calendarText("BEGIN:VEVENT\nUID:u\nDTSTART:20260302T100000\nDURATION:PT1H\nSUMMARY:" + title
                            + "\nEND:VEVENT\n");
    }

    QString cachePath_;
};
