#pragma once

// The synth-wide effects and the output stage. After the voices of a sub-block
// have been summed into a stereo mix, the synth runs the mix through
// distortion, phaser, chorus, delay and reverb, in that order (each skipped
// while off), and the output stage writes it into the device buffer with the
// main volume and the pan.
//
// Threads: prepare() on the loader or message thread while nothing renders;
// the parameter setters and process() on the audio thread (under the
// synthesiser lock); requestDelayClear() and requestReverbReset() on any
// thread: the audio thread carries them out when it next runs process().

#include <atomic>
#include "OutputStage.h"
#include "SynthChorus.h"
#include "SynthDelay.h"
#include "SynthDistortion.h"
#include "SynthPhaser.h"
#include "SynthReverb.h"

namespace tonequill
{

class EffectsChain
{
public:
    /** Prepared for 44,100 Hz until prepare() says otherwise. */
    EffectsChain();

    /** Sizes every line for the rate (a rate of 0 or less means 44,100 Hz). */
    void prepare (double sampleRate);

    /** Audio thread. Runs numSamples of the mix (modified in place) through the
        effects and writes the result into output at startSample. soundingVoices
        is the number of voices sounding now (distortion gain, phaser reset);
        globalLfo holds numSamples values of the global LFO, read while the pan
        follows it (may be null otherwise). */
    void process (float* mixLeft, float* mixRight, int numSamples, int soundingVoices,
                  const float* globalLfo, juce::AudioBuffer<float>& output, int startSample,
                  DspCopy copy = chosenDspCopy()) noexcept;

    //==============================================================================
    // Parameter changes from the apply pass (audio thread). anyVoiceSounding
    // matters only to the main volume, which glides when the record asks for a
    // ramp while a voice sounds; the effects decide their own ramps.

    /** Whether the chain drives this parameter index: mainVol and distAmt to reverbMix but voiceCount. */
    static bool handlesParameter (int index) noexcept;

    /** Hands a changed record to the element of its index (handlesParameter must hold). */
    void setParameter (SynthParameter& record, bool anyVoiceSounding) noexcept;

    void setMainVolume (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setDistortionDrive (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setPhaserFeedback (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setPhaserMix (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setChorusRate (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setChorusMix (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setDelayTime (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setDelayFeedback (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setDelaySpread (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setDelayMix (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setReverbSize (SynthParameter& record, bool anyVoiceSounding) noexcept;
    void setReverbMix (SynthParameter& record, bool anyVoiceSounding) noexcept;

    /** Audio thread: set by the LFO mode and destination. */
    void setPanMode (PanMode mode) noexcept { outputStage.setPanMode (mode); }

    /** The parameter store's ramp decision reads this. */
    bool isDelayOn() const noexcept { return delay.isOn(); }

    //==============================================================================
    /** Any thread: the delay lines are zeroed, or the reverb tail cleared, at the
        start of the audio thread's next process(). */
    void requestDelayClear() noexcept  { delayClearRequested.store (true, std::memory_order_release); }
    void requestReverbReset() noexcept { reverbResetRequested.store (true, std::memory_order_release); }

    const SynthDistortion& getDistortion() const noexcept { return distortion; }
    const SynthPhaser& getPhaser() const noexcept         { return phaser; }
    const SynthChorus& getChorus() const noexcept         { return chorus; }
    const SynthDelay& getDelay() const noexcept           { return delay; }
    const SynthReverb& getReverb() const noexcept         { return reverb; }
    const OutputStage& getOutputStage() const noexcept    { return outputStage; }

    /** The effects and the output stage run in pieces of at most this many samples. */
    static constexpr int kSubBlockSize = 64;

private:
    void handleRequests() noexcept;

    SynthDistortion distortion;
    SynthPhaser phaser;
    SynthChorus chorus;
    SynthDelay delay;
    SynthReverb reverb;
    OutputStage outputStage;

    std::atomic<bool> delayClearRequested { false };
    std::atomic<bool> reverbResetRequested { false };

    JUCE_DECLARE_NON_COPYABLE (EffectsChain)
};

} // namespace tonequill
