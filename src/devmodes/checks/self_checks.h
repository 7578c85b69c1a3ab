#pragma once

#include <QString>

#include <optional>

// The entry of the self-checks and the call-link listing: runs the one a switch names, headless,
// and gives the exit status it ends with (0 when every case passed, else 1; the listing always
// 0); none for a switch that names none of them.
namespace SelfChecks {

std::optional<int> run(const QString& switchText, const QString& value, bool icloud, int argc, char** argv);

} // namespace SelfChecks
