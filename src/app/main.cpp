/*
 * Names the application, then hands control to the shell's main with function addresses, so no
 * delegate is built before it asks for one.
 */
#include "app/developer_modes.h"
#include "app/wiring.h"
#include "core/memory.h"
#include "shell/kelvoy_main.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    Memory::keepHeapsLean();
    QCoreApplication::setApplicationName(QStringLiteral("kelvoy"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVOY_VERSION));
    return KelvoyMain::main(argc, argv, &Wiring::delegate, &DeveloperModes::run, &Wiring::readAhead);
}
