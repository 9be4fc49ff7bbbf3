/*
 * Turns notes, wheel moves and velocity into settings of the voice's oscillators, filters,
 * envelopes and LFOs. beginNote() either attacks afresh or just moves the pitch, endNote() starts
 * the release, and endVoice() takes the voice out of use. While quickReleasing is set, beginNote()
 * and endNote() only record their arguments in pendingStart and pendingStop. The modulation wheel
 * and velocity each have an apply and an undo function, so that a changed destination keeps
 * nothing of the old contribution.
 */
#include "SynthVoice.h"

#include <algorithm>
#include <cmath>
#include "VoiceDestinations.h"

// The voice's notes, wheels and velocity. Its parameters are in
// SynthVoiceParameters.cpp, its rendering in SynthVoiceRendering.cpp.

namespace tonequill
{

using namespace voiceDestinations;

namespace
{
    constexpr int kLowestMidiNote = 21;          // key 0
    constexpr int kWheelCentre = 8192;
    constexpr int kWheelTop = 16383;
    constexpr int kWheelSteps = 64;              // a wheel half-travel in steps of 128
    constexpr float kMaxMidiValue = 127.0f;
}

// The tables, the global LFO and its buffer are kept by pointer or reference, so they must outlive
// the voice. The XOR gives the voice LFO a seed different from the noise's.
SynthVoice::SynthVoice (const LfoTables& lfoTables, const SynthWavetables& wavetables,
                        const float* globalLfoBufferToUse, SynthLFO& globalLfoToUse, std::uint32_t randomSeed)
    : noise (randomSeed),
      voiceLfo (lfoTables, randomSeed ^ 0x5bd1e995u),
      globalLfo (globalLfoToUse),
      globalLfoBuffer (globalLfoBufferToUse),
      sineTable (wavetables.getSine())
{
    for (int s = 0; s < kMaxUnisonSlots; ++s)
    {
        // All four slots are built here, so switching unison on later only raises activeSlots and
        // allocates nothing.
        slots[(size_t) s] = std::make_unique<OscillatorSlot> (s, wavetables);

        for (int n = 0; n < 3; ++n)
            (*slots[(size_t) s])[n].setModulationBuffers (modEnvelopeBuffer, globalLfoBuffer, voiceLfoBuffer);
    }

    // The filters get the filter envelope where the oscillators get the modulation envelope.
    filter1.setModulationBuffers (filterEnvelopeBuffer, globalLfoBuffer, voiceLfoBuffer);
    filter2.setModulationBuffers (filterEnvelopeBuffer, globalLfoBuffer, voiceLfoBuffer);

    slotLeft.fill (kCentreGain);
    slotRight.fill (kCentreGain);
}

bool SynthVoice::canPlaySound (juce::SynthesiserSound* s)
{
    return dynamic_cast<SynthSound*> (s) != nullptr;
}

bool SynthVoice::isPlayingChannel (int midiChannel) const
{
    // A voice that has ended has a null sound and so plays on no channel.
    return sound != nullptr && sound->appliesToChannel (midiChannel);
}

void SynthVoice::setCurrentPlaybackSampleRate (double newRate)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);

    const double rate = getUsableSampleRate (newRate);
    forEachOscillator ([rate] (SynthOscillator& o) { o.setSampleRate (rate); });
    filter1.setSampleRate (rate);
    filter2.setSampleRate (rate);
    ampEnvelope.setSampleRate (rate);
    filterEnvelope.setSampleRate (rate);
    modEnvelope.setSampleRate (rate);
    voiceLfo.setSampleRate (rate);
}

void SynthVoice::setPlaying (int note, int channel, juce::SynthesiserSound* newSound, std::int64_t startNumber) noexcept
{
    playingNote = note;
    playingChannel = channel;
    sound = newSound;
    noteStartNumber = startNumber;
    keyHeld = true;
}

//==============================================================================
void SynthVoice::beginNote (int midiNote, juce::SynthesiserSound* newSound, bool legatoNote, float newVelocity)
{
    // MIDI note 69 becomes key 48; notes below 21 give negative keys.
    const int newKey = midiNote - kLowestMidiNote;

    if (quickReleasing)
    {
        // The old note is still fading: start this one when it has gone.
        const bool keepLegato = ! pendingStart.waiting || pendingStart.legato;
        // Only the newest waiting note is kept, but it stays legato only if each start since the
        // wait began was legato. A plain start followed by a legato one still gets its attack.
        pendingStart = { true, midiNote, newSound, keepLegato && legatoNote, newVelocity };
        return;
    }

    key = newKey;

    if (keyTrackingOn)
    {
        filter1.updateKeyTracking (key, keyTrackingAmount);
        filter2.updateKeyTracking (key, keyTrackingAmount);
    }

    // Whatever the last start applied goes, in case the destination changed since.
    velocity = newVelocity;
    // applyVelocity() writes nothing when velocity is off or its amount is 0, so without the undo
    // an earlier gain would stay.
    undoVelocity();
    applyVelocity();

    if (lfoDestination > lfoOff && lfoRetrigger)
    {
        if (lfoMode == voiceLfoMode)
            voiceLfo.resetPhase();
        else
            globalLfo.resetPhase();
    }

    // A legato start with no key down has no note to move from, so it attacks like any other.
    const bool fresh = ! legatoNote || ! keyDown;

    if (fresh)
    {
        startFreshNote();

        for (int s = 0; s < activeSlots; ++s)
            for (int n = 0; n < 3; ++n)
            {
                auto& oscillator = (*slots[(size_t) s])[n];

                // A fresh note glides in mono only; in legato mode glides are kept for moves
                // between held notes, handled below.
                if (voiceMode == mono && glideOn)
                    oscillator.startGlide (key, previousKey);
                else
                    oscillator.setBaseNote (key);
            }
    }
    else
    {
        for (int s = 0; s < activeSlots; ++s)
            for (int n = 0; n < 3; ++n)
            {
                auto& oscillator = (*slots[(size_t) s])[n];

                if (glideOn)
                    oscillator.startGlide (key, previousKey);
                else
                    oscillator.setBaseNote (key);
            }
    }

    // Slots that are not playing keep the key too, for when unison switches them on.
    for (int s = activeSlots; s < kMaxUnisonSlots; ++s)
        for (int n = 0; n < 3; ++n)
            (*slots[(size_t) s])[n].setBaseNote (key);

    // Updated only now, because the glides above start from the key before this one.
    previousKey = key;
    sounding.store (true, std::memory_order_relaxed);
    keyDown = true;

    // A stop recorded during the quick release has count 1, and this start raises it to 2. With no
    // stop waiting the count stays 0.
    if (pendingStop.count != 0)
        ++pendingStop.count;
}

void SynthVoice::startFreshNote()
{
    if (restartPhases)
        for (int s = 0; s < activeSlots; ++s)
            for (int n = 0; n < 3; ++n)
                (*slots[(size_t) s])[n].setPhase (0.0f);

    filter1.clearState();
    filter2.clearState();

    if (modEnvEnabled)
    {
        modEnvelopeRunning = true;
        modEnvelope.noteOn();
        // Only the playing slots are routed here; setModEnvelopeDestination() covers all four.
        routeModEnvelope (true, activeSlots);
    }

    filterEnvelopeRunning = true;
    filterEnvelope.noteOn();
    filter1.followEnvelope();
    filter2.followEnvelope();
    ampEnvelope.noteOn();
}

void SynthVoice::endNote (bool allowTailOff, bool legatoNote)
{
    if (quickReleasing)
    {
        pendingStop = { 1, allowTailOff, legatoNote };
        return;
    }

    // keyDown stays true, so the next legato start moves the pitch without an attack.
    if (legatoNote)
        return;

    // The release sets the filter envelope moving again, so the filters must follow it rather than
    // a held level.
    filterEnvelopeRunning = true;
    filter1.followEnvelope();
    filter2.followEnvelope();
    modEnvelope.noteOff();
    filterEnvelope.noteOff();
    ampEnvelope.noteOff();
    // The voice is still sounding through its tail; endVoice() clears that flag.
    keyDown = false;
}

void SynthVoice::quickRelease()
{
    quickReleasing = true;
    ampEnvelope.quickRelease();
}

void SynthVoice::silence()
{
    keyDown = false;
    keyHeld = false;
    // Dropped so that no deferred note starts after the voice was silenced. endVoice() leaves both
    // alone, which lets a waiting start outlast the fade.
    pendingStart = {};
    pendingStop = {};
    endVoice();
}

void SynthVoice::endVoice()
{
    forEachOscillator ([] (SynthOscillator& o) { o.finishGlide(); });
    sounding.store (false, std::memory_order_relaxed);
    quickReleasing = false;
    ampEnvelope.resetReleaseCurve();
    playingNote = -1;
    sound = nullptr;
}

//==============================================================================
void SynthVoice::pitchWheelMoved (int newValue)
{
    // Position 0 gives -64 and 8192 gives 0. Division alone would take 16383 to 63, so the top is
    // set to 64 to reach the full range.
    wheelPosition = newValue >= kWheelTop ? kWheelSteps : newValue / 128 - kWheelSteps;
    // Taken from the raw value: 8193 counts as off centre although its step is 0.
    bendOffCentre = newValue != kWheelCentre;

    if (pitchBendRange > 0)
        applyBend();
}

void SynthVoice::applyBend()
{
    // A range of 12 with the wheel at step 32 gives 6 semitones.
    const float semitones = (float) pitchBendRange * (float) wheelPosition / (float) kWheelSteps;
    forEachOscillator ([semitones] (SynthOscillator& o) { o.setPitchBend (semitones); });
}

void SynthVoice::controllerMoved (int controllerNumber, int newValue)
{
    if (controllerNumber != 1)
        return;

    // Stored whatever the destination or amount, so that a later change of either can use the
    // wheel where it stands.
    lastWheelValue = newValue;
    applyModWheel();
}

void SynthVoice::applyModWheel()
{
    const float contribution = modWheelAmount * (float) lastWheelValue / kMaxMidiValue;
    const bool ramped = isSounding();

    switch (modWheelDestination)
    {
        case wheelCutoff:
            filter1.setWheelCutoff (contribution, ramped);
            filter2.setWheelCutoff (contribution, ramped);
            break;
        case wheelResonance:  filter1.setWheelResonance (contribution, ramped); break;
        case wheelLfoAmount:  voiceLfo.setWheelAmount (contribution, ramped); break;
        case wheelLfoRate:    voiceLfo.setWheelRate (contribution, ramped); break;
        default: break;
    }
}

void SynthVoice::undoModWheel (int destination)
{
    // The destination is passed in because it may be about to be replaced. The contribution goes
    // at once, without a ramp.
    switch (destination)
    {
        case wheelCutoff:
            filter1.setWheelCutoff (0.0f, false);
            filter2.setWheelCutoff (0.0f, false);
            break;
        case wheelResonance:  filter1.setWheelResonance (0.0f, false); break;
        case wheelLfoAmount:  voiceLfo.clearWheelAmount(); break;
        case wheelLfoRate:    voiceLfo.clearWheelRate(); break;
        default: break;
    }
}


//==============================================================================
void SynthVoice::undoVelocity()
{
    // Clears each target applyVelocity() can write, not just the current destination's.
    velocityGain = 1.0f;
    velocityToVolume = false;
    filter1.setVelocityCutoff (0.0f);
    filter2.setVelocityCutoff (0.0f);
    filter1.setVelocityEnvelopeAmount (0.0f);
    filter2.setVelocityEnvelopeAmount (0.0f);
    filterEnvelope.clearVelocityTimeOffsets();
    ampEnvelope.clearVelocityTimeOffsets();
}

void SynthVoice::applyVelocity()
{
    if (velocityDestination <= velocityOff || velocityAmount == 0.0f)
        return;

    const float a = velocityAmount;
    const float x = velocity * a;

    switch (velocityDestination)
    {
        case velocityVolume:
        {
            const float magnitude = std::abs (a);
            // Positive amounts make soft notes quieter: at 0.5, velocity 0 gives 0.5 and velocity
            // 1 gives 1. Negative ones make hard notes quieter: at -0.5, velocity 0 gives 1 and
            // velocity 1 gives 0.75.
            velocityGain = a > 0.0f ? (1.0f - a) + x
                                    : (1.0f - velocity * magnitude) * magnitude + (1.0f - magnitude);
            velocityToVolume = true;
            break;
        }

        case velocityCutoff:
            filter1.setVelocityCutoff (x);
            filter2.setVelocityCutoff (x);
            break;

        case velocityFilterEnvAmount:
            filter1.setVelocityEnvelopeAmount (x);
            filter2.setVelocityEnvelopeAmount (x);
            break;

        case velocityFilterDecay: filterEnvelope.setVelocityTimeOffset (SynthEnvelope::decayStage, x); break;
        case velocityAmpAttack:   ampEnvelope.setVelocityTimeOffset (SynthEnvelope::attackStage, x); break;
        default: break;
    }
}

} // namespace tonequill
