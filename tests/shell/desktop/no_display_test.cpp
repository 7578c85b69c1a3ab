/*
 * Runs the built program as a child process without a usable display and checks how it ends. The
 * path to the program comes from the KELVOY_PROGRAM environment variable, which must be set before
 * the tests run. A helper strips the display settings, waits for the exit and returns the status
 * with the error output, which the tests compare with what they expect.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    // Stays -1 after a timeout or a crash, so such a run matches neither of the expected codes, 0
    // and 1.
    int status = -1;
    QStringList errorLines;
};

// Starts the built program where no X server answers: DISPLAY names a server that does not run
// (or is unset) and there is no Wayland display.
Outcome startWithoutDisplay(const QStringList& arguments, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An inherited platform such as offscreen would let Qt start without any display and defeat
    // the test.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("KELVOY_PROGRAM"), arguments);
    // Also false when the program could not be started; either way the caller gets status -1 and
    // no lines.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(2000);
        return {};
    }
    Outcome run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Skipping empty parts drops the piece after the final newline, so "a\n" gives one line, not
    // two.
    run.errorLines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

TEST(NoDisplay, AStartSaysSoInOneLineAndExitsOne)
{
    QTemporaryDir shots;
    struct Row {
        const char* name;
        QStringList arguments;
        QString display;
        QString line;
    };
    const QString gone = QStringLiteral("kelvoy: no display: cannot reach the X server at DISPLAY=:5999");
    const QList<Row> rows{
        {"plain start", {}, QStringLiteral(":5999"), gone},
        {"a link", {QStringLiteral("kelvoy://week")}, QStringLiteral(":5999"), gone},
        {"in the background", {QStringLiteral("--background")}, QStringLiteral(":5999"), gone},
        {"screenshot mode, which shows real windows", {QStringLiteral("--shoot"), shots.path()}, QStringLiteral(":5999"), gone},
        {"a value switch without its value starts normally", {QStringLiteral("--render")}, QStringLiteral(":5999"), gone},
        {"DISPLAY unset", {}, QString(), QStringLiteral("kelvoy: no display: DISPLAY is not set")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome run = startWithoutDisplay(row.arguments, row.display);
        EXPECT_EQ(run.status, 1);
        // Comparing the whole list makes any extra line on standard error a failure too.
        EXPECT_EQ(run.errorLines, QStringList{row.line});
    }
}

TEST(NoDisplay, PictureModesNeedNone)
{
    QTemporaryDir shots;
    const Outcome run = startWithoutDisplay({QStringLiteral("--render-alerts"), shots.path()}, QStringLiteral(":5999"));
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(QDir(shots.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
