#pragma once

// What the program cannot do without in its content folder, and whether it is
// there. The content is installed there by the content step (scripts/run) or
// lives where $TONEQUILL_SYSTEM_DATA points. Message thread.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The essential content files that cannot be found (the metronome's
    woodblock sound); empty when all are there. */
juce::Array<juce::File> findMissingContent();

} // namespace tonequill
