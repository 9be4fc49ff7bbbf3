/*
 * Routes parameter records to the effects and the output stage, and runs the stereo mix through
 * them. A record's index picks a member function from a table, and that setter passes the record
 * or its value on to one element. process() first carries out the requests left in two atomic
 * flags, then takes the mix piece by piece: each effect that is on changes the piece in place, and
 * the output stage writes it out before the next piece starts.
 */
#include "EffectsChain.h"

#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

namespace
{
    constexpr double kFallbackSampleRate = 44100.0;

    // The chain's parameters, from mainVol to reverbMix; voiceCount belongs to the voice allocator.
    using Setter = void (EffectsChain::*) (SynthParameter&, bool) noexcept;
    constexpr int kFirstParameter = Param::mainVol;
    constexpr int kLastParameter = Param::reverbMix;

    // The row is the index minus kFirstParameter, so distAmt is row 2. A null row marks a
    // parameter the chain does not handle. Leaving out a row at the end would still compile and
    // make the last entry null.
    constexpr std::array<Setter, kLastParameter - kFirstParameter + 1> setters {
        &EffectsChain::setMainVolume,        // mainVol
        nullptr,                             // voiceCount
        &EffectsChain::setDistortionDrive,   // distAmt
        &EffectsChain::setPhaserFeedback,    // phaserFeed
        &EffectsChain::setPhaserMix,         // phaserMix
        &EffectsChain::setChorusRate,        // chorusRate
        &EffectsChain::setChorusMix,         // chorusMix
        &EffectsChain::setDelayTime,         // delayTime
        &EffectsChain::setDelayFeedback,     // delayFeed
        &EffectsChain::setDelaySpread,       // delaySpread
        &EffectsChain::setDelayMix,          // delayMix
        &EffectsChain::setReverbSize,        // reverbSize
        &EffectsChain::setReverbMix,         // reverbMix
    };

    // This pins the first three rows and the end of the range; a reordering among the parameters
    // between them has to be matched in the table by hand.
    static_assert (Param::voiceCount == kFirstParameter + 1 && Param::distAmt == kFirstParameter + 2
                   && kLastParameter == kNumParameters - 1, "the rows follow the parameter order");
}

EffectsChain::EffectsChain()
{
    prepare (kFallbackSampleRate);
}

void EffectsChain::prepare (double sampleRate)
{
    // The negated comparison also sends a NaN rate to the fallback, since comparing NaN with 0
    // gives false.
    if (! (sampleRate > 0.0))
        sampleRate = kFallbackSampleRate;

    phaser.prepare (sampleRate);
    chorus.prepare (sampleRate);
    delay.prepare (sampleRate);
    reverb.prepare (sampleRate);
}

bool EffectsChain::handlesParameter (int index) noexcept
{
    // The range test must come first, as it keeps the subscript inside the table.
    return index >= kFirstParameter && index <= kLastParameter
        && setters[(size_t) (index - kFirstParameter)] != nullptr;
}

void EffectsChain::setParameter (SynthParameter& record, bool anyVoiceSounding) noexcept
{
    jassert (handlesParameter (record.index));

    // The test is repeated because jassert does nothing in release builds; there an unhandled
    // index is ignored instead of calling through a null pointer.
    if (handlesParameter (record.index))
        (this->*setters[(size_t) (record.index - kFirstParameter)]) (record, anyVoiceSounding);
}

void EffectsChain::setMainVolume (SynthParameter& record, bool anyVoiceSounding) noexcept
{
    outputStage.setMainVolume (record, record.ramp && anyVoiceSounding);
}

void EffectsChain::setDistortionDrive (SynthParameter& record, bool) noexcept { distortion.setDrive (record.getValue()); }
void EffectsChain::setPhaserFeedback (SynthParameter& record, bool) noexcept  { phaser.setFeedback (record.getValue()); }
void EffectsChain::setPhaserMix (SynthParameter& record, bool) noexcept       { phaser.setMix (record.getValue()); }
void EffectsChain::setChorusRate (SynthParameter& record, bool) noexcept      { chorus.setRate (record.getValue()); }
void EffectsChain::setChorusMix (SynthParameter& record, bool) noexcept       { chorus.setMix (record.getValue(), true); }
void EffectsChain::setDelayTime (SynthParameter& record, bool) noexcept       { delay.setTime (record.getValue(), delay.isOn()); }
void EffectsChain::setDelayFeedback (SynthParameter& record, bool) noexcept   { delay.setFeedback (record.getValue()); }
void EffectsChain::setDelaySpread (SynthParameter& record, bool) noexcept     { delay.setSpread (record.getValue(), delay.isOn()); }
void EffectsChain::setReverbSize (SynthParameter& record, bool) noexcept      { reverb.setRoomSize (record.getValue()); }
void EffectsChain::setReverbMix (SynthParameter& record, bool) noexcept       { reverb.setMix (record.getValue()); }

void EffectsChain::setDelayMix (SynthParameter& record, bool) noexcept
{
    if (delay.setMix (record.getValue(), true))
        delay.clear(); // switched off: switching it on again starts silent
}

void EffectsChain::handleRequests() noexcept
{
    // The plain load spares the usual case, with no request, an atomic exchange. The flag is
    // lowered before the clearing, so a request arriving meanwhile stays set for the next call;
    // several requests made before this point become one.
    if (delayClearRequested.load (std::memory_order_relaxed)
        && delayClearRequested.exchange (false, std::memory_order_acquire))
        delay.clear();

    if (reverbResetRequested.load (std::memory_order_relaxed)
        && reverbResetRequested.exchange (false, std::memory_order_acquire))
        reverb.reset();
}

void EffectsChain::process (float* mixLeft, float* mixRight, int numSamples, int soundingVoices,
                            const float* globalLfo, juce::AudioBuffer<float>& output, int startSample, DspCopy copy) noexcept
{
    handleRequests();

    for (int done = 0; done < numSamples; done += kSubBlockSize)
    {
        // 150 samples run as pieces of 64, 64 and 22.
        const int n = std::min (kSubBlockSize, numSamples - done);
        float* const left = mixLeft + done;
        float* const right = mixRight + done;

        if (distortion.isOn())
            distortion.process (left, right, n, soundingVoices, copy);

        if (phaser.isOn())
            phaser.process (left, right, n, soundingVoices > 0, copy);

        if (chorus.isOn())
            chorus.process (left, right, n, copy);

        if (delay.isOn())
            delay.process (left, right, n);

        if (reverb.isOn())
            reverb.process (left, right, n, copy);

        // The LFO and the output advance by the same offset as the mix; a null LFO stays null
        // instead of having an offset added.
        outputStage.write (left, right, n, globalLfo != nullptr ? globalLfo + done : nullptr,
                           output, startSample + done);
    }
}

} // namespace tonequill
