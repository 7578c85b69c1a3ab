#include "shell/kelvoy_main.h"

#include "core/prefs.h"
#include "platform/x11/x11_connection.h"
#include "shell/activation_policy.h"
#include "shell/app_delegate.h"
#include "shell/login_item.h"
#include "shell/shoot.h"
#include "shell/single_instance.h"
#include "shell/switches.h"
#include "ui/logo_mark.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace KelvoyMain {

namespace {

QStringList arguments(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

// A developer switch whose mode this build lacks says so.
int runDeveloperMode(const Switches::Route& route, int argc, char** argv, DeveloperModes modes)
{
    if (const auto status = modes(route, argc, argv))
        return *status;
    std::fprintf(stderr, "kelvoy: %s is not part of this build\n", qPrintable(route.switchText));
    return 1;
}

// Kelvoy places its windows itself, which Wayland does not allow: it runs as an X11 client
// (through XWayland there) unless the user chose a platform.
void chooseX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Qt aborts with a core dump when it finds no display; Kelvoy says why in one line instead.
// Only X11 is checked: a platform the user chose reports for itself.
void sayNoDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        std::fprintf(stderr, "kelvoy: no display: DISPLAY is not set\n");
    else
        std::fprintf(stderr, "kelvoy: no display: cannot reach the X server at DISPLAY=%s\n", display.constData());
}

// A start that asks for no window (at login, or in the background) only checks that Kelvoy
// runs; any other start hands over its links, or a reopen that brings the week window.
bool handedOver(const SingleInstance& instance, const QList<QUrl>& startLinks)
{
    const QStringList arguments = QCoreApplication::arguments();
    const bool quiet = arguments.contains(QStringLiteral("--background"))
                       || arguments.contains(QString::fromLatin1(LoginItem::launchSwitch));
    return quiet && startLinks.isEmpty() ? instance.isRunning() : instance.handOver(startLinks);
}

int start(int argc, char** argv, const QList<QUrl>& startLinks, Wire wire, ReadAhead ahead)
{
    chooseX11();
    const bool onX11 = qgetenv("QT_QPA_PLATFORM") == "xcb";
    // Held until Qt has connected, so a server with no other client does not reset in between.
    X11::Probe probe = onX11 ? X11::probeServer() : nullptr;
    if (onX11 && !probe) {
        sayNoDisplay();
        return 1;
    }
    ahead();
    QApplication app(argc, argv);
    probe.reset();
    QApplication::setQuitOnLastWindowClosed(false);
    nameWindows();

    SingleInstance instance(SingleInstance::standardSocketPath());
    if (!Shoot::folder) {
        if (const auto outcome = instance.start([&] { return handedOver(instance, startLinks); });
            outcome != SingleInstance::Start::serving)
            return outcome == SingleInstance::Start::handedOver ? 0 : 1;
    }

    Activation::setPolicy(Activation::forLaunch(Shoot::folder.has_value(), Prefs::showInDock()));
    AppDelegate& d = wire();
    instance.onLinks = [&d](const QList<QUrl>& links) { d.applicationOpenUrls(links); };
    instance.onReopen = [&d] { d.applicationShouldHandleReopen(false); };
    QTimer::singleShot(0, &app, [&d, startLinks] {
        d.applicationDidFinishLaunching();
        if (!startLinks.isEmpty())
            d.applicationOpenUrls(startLinks);
        // What other threads handed back during the launch (the first refresh's merge, above all)
        // is taken in this turn. The event loop would take it only after the windows' first
        // frames, and the first refresh would wait for them.
        QCoreApplication::sendPostedEvents();
    });
    return QApplication::exec();
}

} // namespace

void nameWindows()
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kelvoy"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvoy"));
    QGuiApplication::setWindowIcon(LogoMark::icon());
}

QList<QUrl> links(const QStringList& arguments)
{
    QList<QUrl> found;
    for (const QString& argument : arguments.mid(1)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (!argument.startsWith(QLatin1Char('-')) && url.isValid() && url.scheme().size() > 1)
            found.append(url);
    }
    return found;
}

int main(int argc, char** argv, Wire wire, DeveloperModes modes, ReadAhead ahead)
{
    const QStringList list = arguments(argc, argv);
    const Switches::Route route = Switches::route(list);
    if (Switches::isDeveloperMode(route.mode))
        return runDeveloperMode(route, argc, argv, modes);
    if (route.mode == Switches::Mode::shoot) {
        Shoot::folder = route.value;
        Shoot::size = route.size;
    }
    const QList<QUrl> given = links(list);
    const QList<QUrl> startLinks = SingleInstance::fitting(given);
    // A start that came only for links no running Kelvoy could take ends at once.
    if (!given.isEmpty() && startLinks.isEmpty())
        return 1;
    return start(argc, argv, startLinks, wire, ahead);
}

} // namespace KelvoyMain
