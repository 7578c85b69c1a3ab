// The call-link listing over small files that each hold one hazard of real text files.
#include "core/join_engine.h"
#include "devmodes/checks/check_report.h"
#include "devmodes/checks/link_check.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One listing per process in the program; here every file starts as the program would, with no
// link remembered for the probes' ids.
QString listing(const QString& path)
{
    JoinEngine::clearCache();
    QString text;
    QTextStream out(&text);
    CheckReport report(out);
    LinkCheck::run(path, report);
    return text;
}

const QByteArray zoom = "https://us02web.zoom.us/j/81234567890";
const QString zoomLine = "Zoom\thttps://us02web.zoom.us/j/81234567890\t-\n";

} // namespace

TEST(LinkCheck, ListsEachLineOfAFile)
{
    // 58 letters and a family joined with zero-width joiners: 60 characters as the user sees them,
    // however many code points.
    const QByteArray family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const QByteArray letters(58, 'a');
    struct Row {
        const char* name;
        QByteArray bytes;
        QString listed;
    } rows[] = {
        {"empty", "", ""},
        {"only breaks", "\n\r\n\n", ""},
        {"CRLF", "Join " + zoom + "\r\nlunch\r\n", zoomLine + "none\tlunch\n"},
        {"next line and line separator", "a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d\x0B" "e\x0C" "f",
         "none\ta\nnone\tb\nnone\tc\nnone\td\nnone\te\nnone\tf\n"},
        {"the same link twice", zoom + "\n" + zoom, zoomLine + zoomLine},
        {"cut at 60 characters", letters + "b" + family + "cdef", "none\t" + QString(letters) + "b" + QString::fromUtf8(family) + "\n"},
        {"a joined emoji is one character", letters + family + "xyz", "none\t" + QString(letters) + QString::fromUtf8(family) + "x\n"},
        {"tabs stay, escapes are spelled out", "a\tb\x1B[31mred\x7F", "none\ta\tb\\u001b[31mred\\u007f\n"},
        {"a web address of no call service", "https://example.com/agenda", "none\thttps://example.com/agenda\n"},
        {"blanks are a line", "  \t", "none\t  \t\n"},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile file(dir.filePath(row.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.bytes);
        file.close();
        EXPECT_EQ(listing(file.fileName()), row.listed);
    }
}

TEST(LinkCheck, AFileThatIsNotCleanUtf8IsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("latin1.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Caf\xE9 " + zoom + "\n");
    file.close();
    EXPECT_EQ(listing(path), "Can't read " + path + "\n");
    EXPECT_EQ(listing("no/such/file"), "Can't read no/such/file\n");
}
