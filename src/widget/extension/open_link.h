#pragma once

#include <QString>

// Hands a "kelvoy" link the widget built to the desktop, which passes it to Kelvoy through its
// x-scheme-handler/kelvoy entry. Any other link is refused.
void openKelvoyLink(const QString& link);
