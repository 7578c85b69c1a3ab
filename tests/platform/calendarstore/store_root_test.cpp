#include "store_fixture.h"

#include "base/private_files.h"

#include <QSignalSpy>

namespace {

class StoreRootTest : public StoreFixture {
protected:
    [[nodiscard]] QString movedRoot() const { return rootDir_.filePath(QStringLiteral("moved")); }

    static QByteArray event(const QByteArray& title)
    {
        return calendarText("BEGIN:VEVENT\nUID:" + title + "\nSUMMARY:" + title
                            + "\nDTSTART:20260303T090000Z\nDTEND:20260303T100000Z\nEND:VEVENT\n");
    }

    [[nodiscard]] QStringList titles() const
    {
        QStringList found;
        for (const StoreEvent& event : store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1)))
            found.append(event.title.value_or(QString()));
        found.sort();
        return found;
    }

    // Writes a file by hand, as the user's editor does, beside Kelvoy.
    static void putFile(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(PrivateFiles::write(path, text));
    }
};

TEST_F(StoreRootTest, AHandEditOfTheRootMovesTheStoreWithoutARestart)
{
    put("local/Work/old.ics", event("Old"));
    putFile(movedRoot() + "/home/Family/new.ics", event("New"));
    ASSERT_EQ(titles(), QStringList{"Old"});

    QSignalSpy changed(store_.get(), &CalendarStore::changed);
    putFile(defaults_.path(), R"({"calendarRoot": ")" + movedRoot().toUtf8() + R"("})");
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(store_->root(), movedRoot());
    EXPECT_EQ(titles(), QStringList{"New"});

    // The watch follows the new root: a calendar added there is told, one in the old root is not.
    changed.clear();
    putFile(movedRoot() + "/home/Trips/trip.ics", event("Trip"));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(titles(), QStringList({"New", "Trip"}));
    changed.clear();
    put("local/Work/later.ics", event("Later"));
    EXPECT_FALSE(changed.wait(500));
}

} // namespace
