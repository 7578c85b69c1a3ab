// The main of every test executable: pins what a result could otherwise take from the machine
// (zone, locale, home and XDG folders, display) before Qt starts, then runs GoogleTest.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QDir>
#include <QFile>

#ifdef KELVOY_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>
#include <ctime>

namespace {

void pin(const char* name, const QByteArray& value)
{
    qputenv(name, value);
}

void pinFolder(const char* name, const QString& path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pin(name, QFile::encodeName(path));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString root = home.path();
    pinFolder("HOME", root);
    pinFolder("XDG_CONFIG_HOME", root + "/config");
    pinFolder("XDG_DATA_HOME", root + "/data");
    pinFolder("XDG_CACHE_HOME", root + "/cache");
    pinFolder("XDG_STATE_HOME", root + "/state");
    if (qEnvironmentVariableIsEmpty("KELVOY_TEST_KEEP_RUNTIME"))
        pinFolder("XDG_RUNTIME_DIR", root + "/runtime");
    // A suite on the real clock may ask for a zone of its own; the rest read Berlin's rules.
    pin("TZ", qEnvironmentVariableIsEmpty("KELVOY_TEST_ZONE") ? QByteArray("Europe/Berlin") : qgetenv("KELVOY_TEST_ZONE"));
    pin("LANG", "en_US.UTF-8");
    pin("LC_ALL", "en_US.UTF-8");
    qunsetenv("LC_TIME");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        pin("QT_QPA_PLATFORM", "offscreen");
    tzset();

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
