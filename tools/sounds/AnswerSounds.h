#pragma once

// The quiz's answer sounds: a short bright figure that rises for a right
// answer, a short low one that falls for a wrong one. Synthesised from
// scratch, mono at 44.1 kHz, peaking at -3 dBFS.

#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

juce::AudioBuffer<float> makeCorrectSound();
juce::AudioBuffer<float> makeIncorrectSound();

} // namespace tonequill
