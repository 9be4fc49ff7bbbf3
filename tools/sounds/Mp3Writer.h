#pragma once

// Writes a sound as MP3 through FFmpeg's libmp3lame encoder: constant
// 128 kbit/s, one thread and fixed settings, so the same sound gives the
// same bytes on every build. The file holds the encoder's frames alone (no
// tags), which every MP3 reader takes, JUCE's among them.

#include <juce_audio_basics/juce_audio_basics.h>

namespace tonequill
{

/** The first channel of the sound, as mono MP3 at the sample rate, through
    a temporary file and a rename; false (the target untouched) on failure. */
bool writeMp3 (const juce::AudioBuffer<float>& sound, int sampleRate, const juce::File& target);

} // namespace tonequill
