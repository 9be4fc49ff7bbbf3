#pragma once

// Version numbers as users see them. A version is an integer whose decimal
// digits read major, minor and build: the program's own 16503 is "1.6.503",
// and lesson packs state the version they need in the same form. Any thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The program's own version number. */
constexpr int kTonequillVersion = 16503;

/** The first digit, ".", the second digit, ".", then the rest; digits that
    are not there give empty pieces and the dots stay (7 gives "7.."). */
juce::String versionToString (int version);

} // namespace tonequill
