#pragma once

// The program's one upper-casing of display text (lesson and section titles,
// pack names, captions shown in capitals). It upper-cases only the basic
// Latin letters a to z and then the six accented lower-case letters of the
// course's Spanish texts; every other character, "ü" and "ç" among them, is
// kept as it is. juce::String::toUpperCase is not used for display text
// because it upper-cases many more letters. Any thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

juce::String toDisplayUpperCase (const juce::String& text);

} // namespace tonequill
