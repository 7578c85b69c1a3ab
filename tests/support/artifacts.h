#pragma once

#include "ui/capture.h"

#include <QDir>
#include <QString>
#include <QWidget>

// Keeps a view's picture at scale 2 under the build's artifacts folder (KELVOY_ARTIFACTS, else the
// temporary folder) for a person to look at; false when it could not be written.
inline bool keepPicture(QWidget& view, const QString& folder, const QString& name)
{
    const QString path = qEnvironmentVariable("KELVOY_ARTIFACTS", QDir::tempPath()) + QLatin1Char('/') + folder;
    QDir().mkpath(path);
    return Capture::savePng(view, path + QLatin1Char('/') + name + QStringLiteral(".png"));
}
