#include "platform/desktop/desktop_style.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

// The portal's values come wrapped in variants, once or twice depending on the call.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopStyle::DesktopStyle(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , bus_(bus)
{
    // The bus finds the slot by its argument types' names, which only a registered type has:
    // in a process that has not used QDBusVariant yet, Kelvoy's at start, the connection would
    // fail and no change of the desktop's style would ever arrive.
    qRegisterMetaType<QDBusVariant>();
    bus_.connect(service, path, settings, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QString, QString, QDBusVariant)));
    ask();
}

DesktopStyle& DesktopStyle::shared()
{
    static auto* style = new DesktopStyle;
    return *style;
}

void DesktopStyle::ask()
{
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, settings, QStringLiteral("Read"));
    read << appearance << colorScheme;
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopStyle::answered);
}

void DesktopStyle::answered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (!reply.isError())
        take(reply.value().variant());
}

void DesktopStyle::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == appearance && key == colorScheme)
        take(value.variant());
}

void DesktopStyle::take(const QVariant& value)
{
    const bool dark = unwrapped(value).toUInt() == 1;
    if (dark_.exchange(dark) != dark)
        Q_EMIT changed(dark);
}

// Compiled here rather than with the layer's other meta-objects, so a program that uses only
// this reader (the widget) does not pull in the rest of the layer.
#include "moc_desktop_style.cpp"
