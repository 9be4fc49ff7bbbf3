#pragma once

// What the engine asks of the screen part that hosts it (the synth host with
// its panel, wheels and keyboard). The audio source keeps a pointer to it,
// which stays null until the host exists; every call is then skipped.

#include <juce_core/juce_core.h>

namespace tonequill
{

class PlayButtonHost;

class SynthEngineHost
{
public:
    virtual ~SynthEngineHost() = default;

    /** Audio thread: "pbSlider" or "mwSlider" shows a wheel position (a pending value, no waiting). */
    virtual void showWheelValue (const juce::String& sliderName, int value) = 0;

    /** Audio thread: a controller for the panel (MIDI learn and controller mapping). */
    virtual void handleMidiController (int number, int value) = 0;

    /** Message thread. */
    virtual void restartAudioDevice() = 0;
    virtual void setVelocityColouring (bool on) = 0;
    virtual void showStatusMessage (const juce::String& text) = 0;
    virtual void clearStatusMessage() = 0;

    /** Message thread, when example playback stops: pitch wheel to 8192, mod wheel to 0. */
    virtual void resetWheels() = 0;

    /** The screen's play button, or null. */
    virtual PlayButtonHost* getPlayButtonHost() = 0;
};

} // namespace tonequill
