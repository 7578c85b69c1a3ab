/*
 * Installs the build with CMake into a temporary prefix at the start of each test and checks what
 * lands there. The first test then puts a script in the program's place and lets xdg-open reach it
 * through the installed entry; the others read the entry and the files beside it. KELVOY_CMAKE and
 * KELVOY_BUILD_DIR must be set in the environment.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Installs the build under `prefix` as a user would, and gives the installed desktop entry.
QByteArray installedEntry(const QString& prefix)
{
    QProcess install;
    install.start(qEnvironmentVariable("KELVOY_CMAKE"), {QStringLiteral("--install"), qEnvironmentVariable("KELVOY_BUILD_DIR"),
                                                         QStringLiteral("--prefix"), prefix});
    // A failed start, a timeout, a non-zero exit and, below, an entry that cannot be read all give
    // an empty result, so the tests check for that first.
    if (!install.waitForFinished(60000) || install.exitCode() != 0)
        return {};
    QFile entry(prefix + QStringLiteral("/share/applications/kelvoy.desktop"));
    return entry.open(QIODevice::ReadOnly) ? entry.readAll() : QByteArray();
}

QByteArray execLine(const QByteArray& entry)
{
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return line;
    return {};
}

// Puts a stand-in where the installed program was: it writes its arguments to `record`.
bool replaceProgram(const QString& program, const QString& record)
{
    QFile::remove(program);
    QFile script(program);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // Each argument goes on a line of its own. The rename comes last, so whoever waits for the
    // record never sees it half written. The path stands in double quotes in the script, so it
    // must hold no dollar sign, backquote, double quote or backslash.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(record) + ".part\" && mv \""
                 + QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) + "\"\n");
    return script.setPermissions(script.permissions() | QFile::ExeOwner);
}

int run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The result -1 covers a program that did not start, ran past 20 seconds or crashed; other
    // values are its own exit code.
    if (!process.waitForFinished(20000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(DesktopEntry, XdgOpenHandsAKelvoyLinkToTheInstalledProgram)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    const QByteArray entry = installedEntry(prefix);
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(execLine(entry), "Exec=" + QFile::encodeName(prefix) + "/bin/kelvoy %u");
    EXPECT_TRUE(entry.contains("\nMimeType=x-scheme-handler/kelvoy;\n"));

    const QString record = dir.filePath(QStringLiteral("arguments"));
    ASSERT_TRUE(replaceProgram(prefix + QStringLiteral("/bin/kelvoy"), record));
    // A session with no desktop of its own to ask: xdg-open reads the entry itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER"})
        environment.remove(QString::fromLatin1(name));
    // xdg-mime writes the default into the configuration folder, so a temporary one keeps the
    // user's own associations as they are. The data folders below make the installed entry the one
    // to be found.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), prefix + QStringLiteral("/share"));
    ASSERT_EQ(run(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QStringLiteral("kelvoy.desktop"),
                                               QStringLiteral("x-scheme-handler/kelvoy")}, environment), 0);

    EXPECT_EQ(run(QStringLiteral("xdg-open"), {QStringLiteral("kelvoy://month")}, environment), 0);
    QElapsedTimer clock;
    clock.start();
    // xdg-open may return before the script has written its record, so this polls for up to ten
    // seconds; after that the open below fails the test.
    while (!QFile::exists(record) && clock.elapsed() < 10000)
        QThread::msleep(20);
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll(), "kelvoy://month\n");
}

TEST(DesktopEntry, APathWithAReservedCharacterIsQuotedAndEscaped)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("my apps $HOME"));
    const QByteArray entry = installedEntry(prefix);
    ASSERT_FALSE(entry.isEmpty());
    QByteArray expected = QFile::encodeName(prefix) + "/bin/kelvoy";
    // The entry escapes twice: its string rules turn two backslashes into one, and its quoting
    // rules then read backslash and dollar as a plain dollar. So my apps $HOME is written as my
    // apps \\$HOME, while the space needs only the quotes.
    expected.replace("$", "\\\\$");
    EXPECT_EQ(execLine(entry), "Exec=\"" + expected + "\" %u");
}

// The data beside the entry: the icon it names, for application menus, and the acknowledgements
// that Settings → About → Acknowledgements opens from the data folders as "kelvoy/NOTICE".
TEST(DesktopEntry, TheInstallShipsTheIconTheEntryNamesAndTheAcknowledgements)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    const QByteArray entry = installedEntry(prefix);
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_TRUE(entry.contains("\nIcon=kelvoy\n"));
    // The entry gives a bare name, which menus look up in the icon theme, so the file's base name
    // has to match it.
    QFile icon(prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/kelvoy.svg"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_TRUE(icon.readAll().contains("<svg "));
    QFile notice(prefix + QStringLiteral("/share/kelvoy/NOTICE"));
    ASSERT_TRUE(notice.open(QIODevice::ReadOnly));
    EXPECT_TRUE(notice.readAll().startsWith("Kelvoy acknowledgements\n"));
}

} // namespace
