// The screenshot run as the program runs it on an X server: the live windows, pictured where
// nobody sees them, the optional click test, and the settings page it leaves behind.
#include "base/defaults.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

const QStringList settingsNames{"settings-calendars", "settings-week", "settings-headsUp",
                                "settings-menuBar", "settings-keys", "settings-about"};

// One screenshot run in a home of its own, the click test on when `clickTest` is given.
class ShotRun {
public:
    ShotRun(const QStringList& arguments, const std::optional<QString>& clickTest)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.insert(QLatin1String(name), home_.filePath(QLatin1String(name)));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        environment.remove(QStringLiteral("KELVOY_CLICKTEST"));
        if (clickTest)
            environment.insert(QStringLiteral("KELVOY_CLICKTEST"), *clickTest);
        program_.setProcessEnvironment(environment);
        program_.start(qEnvironmentVariable("KELVOY_PROGRAM"), QStringList{"--shoot", shots()} + arguments);
    }

    [[nodiscard]] QString shots() const { return home_.filePath(QStringLiteral("shots")); }

    // Its end, waited for at most 50 s: a page given up takes 7 tries of 0.8 s.
    ProgramRun finish()
    {
        const bool ended = program_.waitForFinished(50000);
        EXPECT_TRUE(ended);
        if (!ended) {
            program_.kill();
            program_.waitForFinished(2000);
        }
        ProgramRun result;
        result.status = program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
        result.lines = QString::fromUtf8(program_.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        result.errors = QString::fromUtf8(program_.readAllStandardError());
        return result;
    }

    [[nodiscard]] std::optional<QString> storedPage() const
    {
        Defaults defaults(home_.filePath(QStringLiteral("XDG_CONFIG_HOME/Kelvoy/defaults.json")));
        return defaults.string(QStringLiteral("settingsPage"));
    }

private:
    QTemporaryDir home_;
    QProcess program_;
};

// After the week and the panel, each settings page is pictured once, whole, maybe after a few
// tries that found it not drawn yet; the files are exactly the pictures taken, every one.
void expectSettingsPages(const ProgramRun& run, const QString& shots, QStringList lines)
{
    QStringList taken{"week", "panel"};
    for (const QString& name : settingsNames) {
        SCOPED_TRACE(name.toStdString());
        for (int attempt = 1; attempt < 7 && !lines.isEmpty() && lines.first() == QStringLiteral("blank ") + name; ++attempt)
            lines.removeFirst();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("shot %1 740x560 via cacheDisplay").arg(name));
        EXPECT_EQ(pngPixels(shots, name), QSize(740, 560));
        taken << name;
    }
    EXPECT_TRUE(lines.isEmpty()) << run.lines.join(QLatin1Char('\n')).toStdString();
    taken.sort();
    EXPECT_EQ(pngNames(shots), taken);
}

// Two runs at once on the same display, since each takes a while: one sized and with the click
// test (its variable set but empty), one as the program comes.
TEST(ShootRunProgram, PicturesEveryWindowAndLeavesSettingsOnAbout)
{
    ShotRun sized({"--size", "1000x700"}, QString());
    ShotRun plain({}, std::nullopt);

    const ProgramRun first = sized.finish();
    EXPECT_EQ(first.status, 0) << first.errors.toStdString();
    ASSERT_GE(first.lines.size(), 3) << first.errors.toStdString();
    // 1000 × 1017 ÷ 1240 across, 20 points below the top of a 700-point window.
    EXPECT_TRUE(first.lines.at(0).startsWith(QStringLiteral("clicktest at (820.1612903225806, 680.0): command ")))
        << first.lines.at(0).toStdString();
    EXPECT_EQ(first.lines.at(1), QStringLiteral("shot week 1000x700 via cacheDisplay"));
    EXPECT_TRUE(first.lines.at(2).startsWith(QStringLiteral("shot panel 360x"))) << first.lines.at(2).toStdString();
    EXPECT_EQ(pngPixels(sized.shots(), "week"), QSize(1000, 700));
    EXPECT_EQ(pngPixels(sized.shots(), "panel").width(), 360);
    expectSettingsPages(first, sized.shots(), first.lines.mid(3));
    EXPECT_EQ(sized.storedPage(), QStringLiteral("about"));

    const ProgramRun second = plain.finish();
    EXPECT_EQ(second.status, 0) << second.errors.toStdString();
    ASSERT_GE(second.lines.size(), 2) << second.errors.toStdString();
    EXPECT_EQ(second.lines.at(0), QStringLiteral("shot week 1240x800 via cacheDisplay"));
    EXPECT_EQ(pngPixels(plain.shots(), "week"), QSize(1240, 800));
    expectSettingsPages(second, plain.shots(), second.lines.mid(2));
    EXPECT_EQ(plain.storedPage(), QStringLiteral("about"));
}

} // namespace
