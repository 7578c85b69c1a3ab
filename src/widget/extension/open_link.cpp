#include "widget/extension/open_link.h"

#include <QProcess>
#include <QUrl>

void openKelvoyLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("kelvoy"))
        return;
    // One fixed program and one argument: the link never passes through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}
