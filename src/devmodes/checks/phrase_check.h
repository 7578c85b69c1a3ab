#pragma once

#include "base/date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CheckReport;

// `--phrase-check`: how the command bar's two readers treat awkward text, as sixteen fixed cases
// at Wednesday 30 September 2026, 10:00. The case table is shared with the readers' own tests,
// so the check and the tests state the same rules.
namespace PhraseCheck {

// What a case found: whether it held, and the line it prints instead of its text, if any.
struct Outcome {
    bool passed = false;
    std::optional<QString> line;
};

struct Case {
    QString text;
    std::function<Outcome()> judge;
};

// The moment every case reads at, in the machine's zone.
Date now();
// The nineteen texts both readers must return from.
const QStringList& robustnessTexts();
// The sixteen cases in the order they run and print.
QList<Case> cases(Date now);

bool run(CheckReport& report);

} // namespace PhraseCheck
