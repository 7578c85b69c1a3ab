#pragma once

#include <QProcess>
#include <QString>

// The stand-in for a keyring that never answers (tests/support/silent_secret_service.cpp), on
// this process's session bus for the life of the object. Its program comes from
// KELVOY_SILENT_SECRETS; `start()` is false without it or when another service owns the name.
class SilentKeyring final {
public:
    SilentKeyring() = default;
    SilentKeyring(const SilentKeyring&) = delete;
    SilentKeyring& operator=(const SilentKeyring&) = delete;
    ~SilentKeyring()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    static QString program() { return qEnvironmentVariable("KELVOY_SILENT_SECRETS"); }

    bool start()
    {
        if (program().isEmpty())
            return false;
        process_.start(program(), {});
        return process_.waitForReadyRead(10000) && process_.readAllStandardOutput().startsWith("ready");
    }

private:
    QProcess process_;
};
