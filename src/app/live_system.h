#pragma once

#include "shell/app_delegate.h"

// The delegate's process and desktop services: Kelvoy's log, its memory, the hot keys, the
// login item and the bell.
class LiveSystem final : public AppDelegate::System {
public:
    void log(const QString& line) override;
    void settleMemory(const QString& label, double seconds) override;
    void pinHomeZone() override;
    HotKeys::Outcome registerHotKey(quint32 identifier, int key, std::function<void()> action) override;
    bool registerLoginItem() override;
    void beep() override;
};
