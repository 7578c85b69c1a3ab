#pragma once

class CheckReport;

// `--changes-check`: how the change watch treats moved, vanished and duplicated events, as
// fourteen fixed cases over sample events hours from now, then the headlines of the changes
// its main scenario found.
namespace ChangeCheck {

bool run(CheckReport& report);

} // namespace ChangeCheck
