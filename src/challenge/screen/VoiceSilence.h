#pragma once

// Waiting for the synth's voices to fall silent before a patch changes under
// them, so that the new patch does not sound through the old one's release.
// The audio thread releases the voices (700 samples after all sound off), so
// the wait only makes sense while the audio device runs, and it is short:
// it never holds the message thread for more than its bound.
//
// Message thread.

#include <juce_audio_devices/juce_audio_devices.h>

namespace tonequill
{

class MySynth;

/** Whether the manager's audio device is open and calling back now. */
bool isAudioDeviceRunning (juce::AudioDeviceManager& manager);

enum class SilenceWait
{
    noDevice,   // returned at once: no audio thread would release the voices
    silent,     // no voice sounds (any more)
    gaveUp      // the bound passed with a voice still sounding
};

/** The longest wait: the quick release lasts 16 ms at 44.1 kHz (32 ms at
    22.05 kHz), and the device may take a block or two to get to it. */
constexpr int kMaxSilenceWaitMilliseconds = 50;

/** Reads the voices under the synth's lock, sleeping a millisecond between
    reads, until none sounds or the bound has passed. */
SilenceWait waitForSilentVoices (const MySynth& synth, juce::AudioDeviceManager& manager,
                                 int maxMilliseconds = kMaxSilenceWaitMilliseconds);

} // namespace tonequill
