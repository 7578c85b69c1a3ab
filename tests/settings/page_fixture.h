#pragma once

#include "store/store_fixture.h"

#include "base/notice_hub.h"

#include <QStringList>

// A store with its own settings file, and every notification posted on a hub of the test's own.
class PageFixture : public StoreFixture {
protected:
    NoticeHub hub;
    QStringList posted;

    void SetUp() override
    {
        StoreFixture::SetUp();
        QObject::connect(&hub, &NoticeHub::posted, [this](const QString& name) { posted.append(name); });
        make();
    }
};
