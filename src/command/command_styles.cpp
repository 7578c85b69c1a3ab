#include "command/command_styles.h"

namespace CommandStyles {

TextStyle field()
{
    return TextStyle::serif(26);
}

TextStyle row()
{
    return TextStyle::serif(17);
}

TextStyle detail()
{
    return TextStyle::system(12);
}

// Digits of equal width, so times line up.
TextStyle fact()
{
    return TextStyle::system(15).tabular();
}

TextStyle chip()
{
    return TextStyle::system(13, QFont::Medium);
}

} // namespace CommandStyles
