#pragma once

#include "ui/text_style.h"

// The command bar's text styles.
namespace CommandStyles {

TextStyle field();
TextStyle row();
TextStyle detail();
TextStyle fact();
TextStyle chip();

} // namespace CommandStyles
