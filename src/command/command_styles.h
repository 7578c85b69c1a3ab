#pragma once

#include "ui/text_style.h"

// The command bar's text styles.
namespace CommandStyles {

inline TextStyle field() { return TextStyle::serif(26); }
inline TextStyle row() { return TextStyle::serif(17); }
inline TextStyle detail() { return TextStyle::system(12); }
inline TextStyle fact() { return TextStyle::system(15).tabular(); }
inline TextStyle chip() { return TextStyle::system(13, QFont::Medium); }

} // namespace CommandStyles
