#pragma once

// The status line's typeface: a seven-segment display face drawn by our own
// code, each segment a bevelled bar outline, slanted slightly forward like a
// display's digits. Letters take their usual seven-segment forms; M and W
// (m and w) take two cells; the Spanish accented letters carry their mark
// above the cell.

#include <juce_graphics/juce_graphics.h>
#include <memory>

namespace tonequill
{

std::unique_ptr<juce::CustomTypeface> makeSevenSegmentTypeface();

} // namespace tonequill
