#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class AppDelegate;

// The program's entry: reads the switches, runs a developer mode or starts Kelvoy.
namespace KelvoyMain {

// Builds the program's parts and the delegate over them, once the application object exists.
using Wire = AppDelegate& (*)();

// Runs the dispatch and then the application, wired by `wire`; the exit status.
int main(int argc, char** argv, Wire wire);
// The links among the arguments: every argument with a scheme, in order.
QList<QUrl> links(const QStringList& arguments);

} // namespace KelvoyMain
