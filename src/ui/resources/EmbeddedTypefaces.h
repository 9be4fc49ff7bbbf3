#pragma once

// The typefaces the program carries, made at build time from free fonts by
// the typeface generator (tools/typefaces) as serialised juce::CustomTypeface
// streams. Each is read once and shared. Message thread.
//
// - sans: the regular humanist sans of the look-and-feel, lists and the device
//   settings, and the face behind the default sans-serif name;
// - heavy: the heavy wide sans of the synth panel's section headers and of
//   dialog headings (also behind the name "Arial Rounded MT Bold");
// - Arial: the face behind the name "Arial", regular and bold;
// - segments: the seven-segment display face of the main window's status line.

#include <juce_graphics/juce_graphics.h>

namespace tonequill::EmbeddedTypefaces
{

juce::Typeface::Ptr getSans (bool bold = false);

juce::Typeface::Ptr getHeavy();

juce::Typeface::Ptr getArial (bool bold = false);

juce::Typeface::Ptr getSegments();

/** The carried face for a font's typeface name and style: "Arial", "Arial
    Rounded MT Bold", and every other name (the default sans-serif name
    among them) to the sans, bold when the font is bold. */
juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font);

} // namespace tonequill::EmbeddedTypefaces
