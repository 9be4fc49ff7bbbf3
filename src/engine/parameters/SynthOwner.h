#pragma once

// The engine as the panel, presets and screens see it, and the engine's only
// handle back to its user. Implemented by SynthAudioSource; called by the
// parameter store (tempo, divisions) and the synth (controller displays), so
// it lives with the parameters, below both.

#include <array>
#include <juce_core/juce_core.h>
#include "SynthParameters.h"

namespace tonequill
{

class SynthOwner
{
public:
    virtual ~SynthOwner() = default;

    /** Message thread: converts to engine units and counts the change. */
    virtual void setParameter (int index, float value) = 0;

    /** Applies pending changes now, under the synthesiser lock (re-entrant). */
    virtual void applyParameterChanges() = 0;

    /** Beats per minute. */
    virtual double getTempo() = 0;

    /** Audio thread: "pbSlider" or "mwSlider" shows a wheel position; other names are ignored. */
    virtual void showControllerValue (const juce::String& sliderName, int value) = 0;

    /** Audio thread: a MIDI controller for the panel. */
    virtual void handleMidiController (int number, int value) = 0;

    virtual void allSoundOff() = 0;
    virtual void restartAudioDevice() = 0;
    virtual void setAllParameters (const std::array<float, kNumParameters>& values) = 0;

    /** Called with the LFO rate's division when lfoRate is set. */
    virtual void setLfoRateDivision (float division) = 0;

    /** Called with the unconverted value when delayTime is set. */
    virtual void setDelayDivision (float value) = 0;

    virtual void setVelocityColouring (bool on) = 0;
    virtual void emptyOperation() = 0;
    virtual void showStatusMessage (const juce::String& text) = 0;
    virtual void clearStatusMessage() = 0;
};

} // namespace tonequill
