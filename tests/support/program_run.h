#pragma once

// The kelvoy program run as a mode's test runs it: the path from KELVOY_PROGRAM, its standard
// output split into lines, and the PNG files it left in a folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

struct ProgramRun {
    int status = -1;
    QStringList lines;  // standard output, empty lines dropped
    QString errors;     // standard error
};

// Runs the program to its end (at most `timeoutMs`) in `folder` (the test's own when empty),
// with `zone` as TZ when one is given.
inline ProgramRun runProgram(const QStringList& arguments, const QString& folder = QString(),
                             const QString& zone = QString(), int timeoutMs = 90000)
{
    QProcess program;
    program.setProgram(qEnvironmentVariable("KELVOY_PROGRAM"));
    program.setArguments(arguments);
    program.setWorkingDirectory(folder);
    if (!zone.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), zone);
        program.setProcessEnvironment(environment);
    }
    // The test's own event loop turns meanwhile, so servers it runs on 127.0.0.1 answer the program.
    QEventLoop loop;
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    program.start();
    if (program.state() != QProcess::NotRunning)
        loop.exec();
    EXPECT_EQ(program.state(), QProcess::NotRunning) << "still running after " << timeoutMs << " ms";
    ProgramRun result;
    result.status = program.exitCode();
    result.lines = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.errors = QString::fromUtf8(program.readAllStandardError());
    return result;
}

// The names of the PNG files in a folder, without ".png", sorted.
inline QStringList pngNames(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (QString& name : names)
        name.chop(4);
    names.sort();
    return names;
}

inline QSize pngPixels(const QString& folder, const QString& name)
{
    return QImage(QDir(folder).filePath(name + QStringLiteral(".png"))).size();
}
