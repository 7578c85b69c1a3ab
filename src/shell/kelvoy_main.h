#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class AppDelegate;

// The program's entry: reads the switches, runs a developer mode or starts Kelvoy.
namespace KelvoyMain {

// The process-wide delegate, made on first use and never released.
AppDelegate& delegate();
// Runs the dispatch and then the application; the exit status.
int main(int argc, char** argv);
// The links among the arguments: every argument with a scheme, in order.
QList<QUrl> links(const QStringList& arguments);

} // namespace KelvoyMain
