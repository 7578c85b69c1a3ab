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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sched.h>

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

// Keeps the process to the first processor it may use, as on a machine with a single one, where
// each of Qt's thread pools has a single thread.
bool keepToOneProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (!CPU_ISSET(processor, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        return sched_setaffinity(0, sizeof one, &one) == 0;
    }
    return false;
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
    // A sandbox may forbid it: the suite then runs as it does anyway, and says so.
    if (!qEnvironmentVariableIsEmpty("KELVOY_TEST_ONE_PROCESSOR") && !keepToOneProcessor())
        std::fprintf(stderr, "cannot keep to one processor: %s; running on all\n", std::strerror(errno));

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
