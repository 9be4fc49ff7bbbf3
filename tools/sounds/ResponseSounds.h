#pragma once

// The Challenge screen's responses to a grade, one per star count: short
// figures of plucked, bell-like notes that rise for three stars (a major
// arpeggio to the octave), rise less for two, stay level for one and fall
// in minor for none. Each is synthesised from scratch: every note a few
// harmonics under a quick attack and an exponential decay.

#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

constexpr double kResponseSampleRate = 44100.0;

/** The figure for 0 to 3 stars, mono, peaking at -3 dBFS. */
juce::AudioBuffer<float> makeResponse (int stars);

} // namespace tonequill
