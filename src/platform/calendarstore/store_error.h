#pragma once

#include "base/kelvoy_error.h"

// A change the calendar store refused; its description is a sentence the user may be shown.
class CalendarStoreError final : public DescribedError {
public:
    explicit CalendarStoreError(QString message) : DescribedError(std::move(message)) {}
};
