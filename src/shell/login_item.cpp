/*
 * Starts Kelvoy at login through a desktop entry in the user's autostart folder. The file itself
 * is the only record: registering writes it, unregistering removes it, and the status comes from
 * whether it exists.
 */
#include "shell/login_item.h"

#include "base/private_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Exec arguments are quoted whole, with the four reserved characters escaped and a literal
// percent doubled, so no path can turn into a field code or a second argument.
QString quoted(const QString& program)
{
    // The order matters: the doubling after the loop must also catch the backslashes the loop
    // adds. A `$` ends up as two backslashes and `$`, a backslash as four, and `%` as `%%`.
    QString escaped;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
        if (c == QLatin1Char('%'))
            escaped += QLatin1Char('%');
    }
    // The file format escapes backslashes once more in every string value.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

LoginItem::LoginItem(QString path, QString program) : path_(std::move(path)), program_(std::move(program)) {}

LoginItem LoginItem::standard()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return LoginItem(config + QStringLiteral("/autostart/kelvoy.desktop"), QCoreApplication::applicationFilePath());
}

QByteArray LoginItem::entry(const QString& program)
{
    // Both values go in with one `arg` call: chained calls would search the inserted path as well,
    // and a path holding `%2` would be filled in by mistake.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Kelvoy\n"
                                        "Comment=Calendar in the tray\n"
                                        "Exec=%1 %2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(quoted(program), QString::fromLatin1(launchSwitch));
    return text.toUtf8();
}

bool LoginItem::registerItem() const
{
    return PrivateFiles::ensureFolder(QFileInfo(path_).absolutePath()) && PrivateFiles::write(path_, entry(program_));
}

bool LoginItem::unregisterItem() const
{
    // A missing file counts as success, so unregistering twice does no harm.
    return !QFile::exists(path_) || QFile::remove(path_);
}

bool LoginItem::isRegistered() const
{
    // Existence is enough: the entry is not read, so one written for another program path counts
    // too.
    return QFile::exists(path_);
}

LoginItem::Status LoginItem::status() const
{
    // Tested first, so without a program path the answer is `notFound` even when an entry exists.
    if (program_.isEmpty())
        return Status::notFound;
    return isRegistered() ? Status::enabled : Status::notRegistered;
}

QString LoginItem::folder() const
{
    return QFileInfo(path_).absolutePath();
}
