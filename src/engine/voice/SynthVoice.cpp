#include "SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace tonequill
{

namespace
{
    constexpr int kLowestMidiNote = 21;          // key 0
    constexpr int kWheelCentre = 8192;
    constexpr int kWheelTop = 16383;
    constexpr int kWheelSteps = 64;              // a wheel half-travel in steps of 128
    constexpr int kPanIndexScale = 128;          // an LFO value of -1 to 1 reads a quarter sine
    constexpr float kMinWheelAmount = 0.0001f;
    constexpr float kMaxMidiValue = 127.0f;
    constexpr float kQuarterPi = 0.78539816f;

    enum ModEnvDestination { modEnvOff = 1, modEnvOsc1Pitch = 2, modEnvOsc2Pitch = 3, modEnvAllPitch = 4, modEnvFm = 5 };
    enum LfoDestination { lfoOff = 1, lfoAllPitch = 2, lfoOsc1Pitch = 3, lfoOsc2Pitch = 4, lfoBothPulseWidths = 5,
                          lfoOsc1PulseWidth = 6, lfoOsc2PulseWidth = 7, lfoVolume = 8, lfoCutoff = 9, lfoPan = 10 };
    enum ModWheelDestination { wheelOff = 1, wheelCutoff = 2, wheelResonance = 3, wheelLfoAmount = 4, wheelLfoRate = 5 };
    enum VelocityDestination { velocityOff = 1, velocityVolume = 2, velocityCutoff = 3, velocityFilterEnvAmount = 4,
                               velocityFilterDecay = 5, velocityAmpAttack = 6 };
}

// Which handler each voice parameter goes to, by index.
const std::array<SynthVoice::Handler, Param::unisonSpread + 1> SynthVoice::parameterHandlers = [] {
    std::array<Handler, Param::unisonSpread + 1> h {};

    h[Param::osc1On]       = &SynthVoice::setOsc1On;
    h[Param::osc2On]       = &SynthVoice::setOsc2On;
    h[Param::osc1Wave]     = &SynthVoice::setOscillatorParameter;
    h[Param::osc2Wave]     = &SynthVoice::setOscillatorParameter;
    h[Param::subWave]      = &SynthVoice::setOscillatorParameter;
    h[Param::osc1Semi]     = &SynthVoice::setOscillatorParameter;
    h[Param::osc2Semi]     = &SynthVoice::setOscillatorParameter;
    h[Param::osc1Fine]     = &SynthVoice::setOscillatorParameter;
    h[Param::osc2Fine]     = &SynthVoice::setOscillatorParameter;
    h[Param::osc1PW]       = &SynthVoice::setOscillatorParameter;
    h[Param::osc2PW]       = &SynthVoice::setOscillatorParameter;
    h[Param::oscMix]       = &SynthVoice::setOscMix;
    h[Param::fm]           = &SynthVoice::setFm;
    h[Param::subVol]       = &SynthVoice::setSubVol;
    h[Param::noise]        = &SynthVoice::setNoise;
    h[Param::sync]         = &SynthVoice::setSync;
    h[Param::ring]         = &SynthVoice::setRing;
    h[Param::start]        = &SynthVoice::setStart;
    h[Param::filterType]   = &SynthVoice::setFilterType;
    h[Param::key]          = &SynthVoice::setKeyTracking;
    h[Param::cutoff]       = &SynthVoice::setFilterCutoffOrAmount;
    h[Param::res]          = &SynthVoice::setResonance;
    h[Param::aFilEnv]      = &SynthVoice::setFilterEnvelopeTime;
    h[Param::dFilEnv]      = &SynthVoice::setFilterEnvelopeTime;
    h[Param::sFilEnv]      = &SynthVoice::setFilterSustain;
    h[Param::rFilEnv]      = &SynthVoice::setFilterEnvelopeTime;
    h[Param::fEnvAmt]      = &SynthVoice::setFilterCutoffOrAmount;
    h[Param::aAmpEnv]      = &SynthVoice::setAmpEnvelope;
    h[Param::dAmpEnv]      = &SynthVoice::setAmpEnvelope;
    h[Param::sAmpEnv]      = &SynthVoice::setAmpEnvelope;
    h[Param::rAmpEnv]      = &SynthVoice::setAmpEnvelope;
    h[Param::aModEnv]      = &SynthVoice::setModEnvelopeTime;
    h[Param::dModEnv]      = &SynthVoice::setModEnvelopeTime;
    h[Param::mEnvAmt]      = &SynthVoice::setOscillatorParameter;
    h[Param::mEnvDest]     = &SynthVoice::setModEnvelopeDestination;
    h[Param::lfoMono]      = &SynthVoice::setLfoMode;
    h[Param::lfoPoly]      = &SynthVoice::setLfoMode;
    h[Param::lfoTrig]      = &SynthVoice::setLfoRetrigger;
    h[Param::lfoWave]      = &SynthVoice::setVoiceLfoParameter;
    h[Param::lfoAmt]       = &SynthVoice::setVoiceLfoParameter;
    h[Param::lfoRate]      = &SynthVoice::setVoiceLfoParameter;
    h[Param::lfoDest]      = &SynthVoice::setLfoDestination;
    h[Param::mono]         = &SynthVoice::setVoiceMode;
    h[Param::legato]       = &SynthVoice::setVoiceMode;
    h[Param::poly]         = &SynthVoice::setVoiceMode;
    h[Param::porta]        = &SynthVoice::setPorta;
    h[Param::mwDest]       = &SynthVoice::setModWheelDestination;
    h[Param::mwAmt]        = &SynthVoice::setModWheelAmount;
    h[Param::velDest]      = &SynthVoice::setVelocityDestination;
    h[Param::velAmt]       = &SynthVoice::setVelocityAmount;
    h[Param::pbRange]      = &SynthVoice::setPitchBendRange;
    h[Param::unisonOn]     = &SynthVoice::setUnisonOn;
    h[Param::unisonVoice]  = &SynthVoice::setUnisonVoices;
    h[Param::unisonDetune] = &SynthVoice::setUnisonDetune;
    h[Param::unisonSpread] = &SynthVoice::setUnisonSpread;
    return h;
}();

//==============================================================================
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
        slots[(size_t) s] = std::make_unique<OscillatorSlot> (s, wavetables);

        for (int n = 0; n < 3; ++n)
            (*slots[(size_t) s])[n].setModulationBuffers (modEnvelopeBuffer, globalLfoBuffer, voiceLfoBuffer);
    }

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
    const int newKey = midiNote - kLowestMidiNote;

    if (quickReleasing)
    {
        // The old note is still fading: start this one when it has gone.
        const bool keepLegato = ! pendingStart.waiting || pendingStart.legato;
        pendingStart = { true, midiNote, newSound, keepLegato && legatoNote, newVelocity };
        return;
    }

    key = newKey;

    if (keyTrackingOn)
    {
        filter1.updateKeyTracking (key, keyTrackingAmount);
        filter2.updateKeyTracking (key, keyTrackingAmount);
    }

    velocity = newVelocity;
    applyVelocity();

    if (lfoDestination > lfoOff && lfoRetrigger)
    {
        if (lfoMode == voiceLfoMode)
            voiceLfo.resetPhase();
        else
            globalLfo.resetPhase();
    }

    const bool fresh = ! legatoNote || ! keyDown;

    if (fresh)
    {
        startFreshNote();

        for (int s = 0; s < activeSlots; ++s)
            for (int n = 0; n < 3; ++n)
            {
                auto& oscillator = (*slots[(size_t) s])[n];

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

    previousKey = key;
    sounding.store (true, std::memory_order_relaxed);
    keyDown = true;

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

    if (legatoNote)
        return;

    filterEnvelopeRunning = true;
    filter1.followEnvelope();
    filter2.followEnvelope();
    modEnvelope.noteOff();
    filterEnvelope.noteOff();
    ampEnvelope.noteOff();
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
    wheelPosition = newValue >= kWheelTop ? kWheelSteps : newValue / 128 - kWheelSteps;
    bendOffCentre = newValue != kWheelCentre;

    if (pitchBendRange > 0)
        applyBend();
}

void SynthVoice::applyBend()
{
    const float semitones = (float) pitchBendRange * (float) wheelPosition / (float) kWheelSteps;
    forEachOscillator ([semitones] (SynthOscillator& o) { o.setPitchBend (semitones); });
}

void SynthVoice::controllerMoved (int controllerNumber, int newValue)
{
    if (controllerNumber != 1)
        return;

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
void SynthVoice::applyParameter (const SynthParameter& record)
{
    if (record.index < 0 || record.index >= (int) parameterHandlers.size())
        return;

    if (const auto handler = parameterHandlers[(size_t) record.index])
        (this->*handler) (record, record.ramp && isSounding());
}

void SynthVoice::setOscillatorParameter (const SynthParameter& record, bool ramped)
{
    forEachOscillator ([&] (SynthOscillator& o) { o.setParameter (record, ramped); });
}

void SynthVoice::updateOscillatorActivity() noexcept
{
    // An oscillator mixed fully out is not heard; its target decides at once.
    osc1Active = osc1On && oscMix < 1.0f;
    osc2Active = osc2On && oscMix > 0.0f;
}

void SynthVoice::setOsc1On (const SynthParameter& record, bool ramped)
{
    osc1On = record.getValue() != 0.0f;
    setOscillatorParameter (record, ramped);   // oscillator 2 keeps it for its couplings
    updateOscillatorActivity();
}

void SynthVoice::setOsc2On (const SynthParameter& record, bool)
{
    osc2On = record.getValue() != 0.0f;
    updateOscillatorActivity();
}

void SynthVoice::setOscMix (const SynthParameter& record, bool ramped)
{
    setOscillatorParameter (record, ramped);
    oscMix = record.getTarget();
    updateOscillatorActivity();
}

void SynthVoice::setFm (const SynthParameter& record, bool ramped)
{
    setOscillatorParameter (record, ramped);
    fmOn = record.getValue() > 0.0f;
}

void SynthVoice::setSubVol (const SynthParameter& record, bool ramped)
{
    setOscillatorParameter (record, ramped);
    subActive = record.getTarget() >= SynthNoise::kActiveLevel;
}

void SynthVoice::setNoise (const SynthParameter& record, bool ramped)
{
    noise.setParameter (record, ramped);
    noiseActive = noise.isActive();
}

void SynthVoice::setSync (const SynthParameter& record, bool ramped)
{
    setOscillatorParameter (record, ramped);
    syncOn = record.getValue() > 0.0f;
}

void SynthVoice::setRing (const SynthParameter& record, bool ramped)
{
    setOscillatorParameter (record, ramped);
    ringOn = record.getValue() == 1.0f;
}

void SynthVoice::setStart (const SynthParameter& record, bool)
{
    restartPhases = record.getValue() != 0.0f;
}

void SynthVoice::setFilterType (const SynthParameter& record, bool ramped)
{
    filter1.setParameter (record, ramped);
    numStages = record.getValue() <= (float) SynthFilter::twoStageLowPass ? 2 : 1;

    if (numStages == 2)
        filter2.takeEnvelopeContribution (filter1);
}

void SynthVoice::setKeyTracking (const SynthParameter& record, bool ramped)
{
    keyTrackingAmount = record.getValue();
    keyTrackingOn = keyTrackingAmount > 0.0f;

    if (keyTrackingOn && keyDown)
    {
        filter1.updateKeyTracking (key, keyTrackingAmount);
        filter2.updateKeyTracking (key, keyTrackingAmount);
    }

    filter1.setParameter (record, ramped);
    filter2.setParameter (record, ramped);
}

void SynthVoice::setFilterCutoffOrAmount (const SynthParameter& record, bool ramped)
{
    filter1.setParameter (record, ramped);
    filter2.setParameter (record, ramped && numStages == 2);
}

void SynthVoice::setResonance (const SynthParameter& record, bool ramped)
{
    filter1.setParameter (record, ramped);
}

void SynthVoice::setFilterEnvelopeTime (const SynthParameter& record, bool ramped)
{
    filterEnvelope.setParameter (record, ramped);
}

void SynthVoice::setFilterSustain (const SynthParameter& record, bool ramped)
{
    filterEnvelope.setParameter (record, ramped);

    if (filterEnvelope.isHoldingSustain())
    {
        filter1.setParameter (record, ramped);
        filter2.setParameter (record, ramped);
    }
}

void SynthVoice::setAmpEnvelope (const SynthParameter& record, bool ramped)
{
    ampEnvelope.setParameter (record, ramped);
}

void SynthVoice::setModEnvelopeTime (const SynthParameter& record, bool ramped)
{
    modEnvelope.setParameter (record, ramped);
}

void SynthVoice::routeModEnvelope (bool on, int slotCount)
{
    const bool osc1Pitch = on && (modEnvDestination == modEnvOsc1Pitch || modEnvDestination == modEnvAllPitch);
    const bool osc2Pitch = on && (modEnvDestination == modEnvOsc2Pitch || modEnvDestination == modEnvAllPitch);
    const bool subPitch  = on && modEnvDestination == modEnvAllPitch;
    const bool toFm      = on && modEnvDestination == modEnvFm;

    for (int s = 0; s < slotCount; ++s)
    {
        auto& slot = *slots[(size_t) s];
        slot[SynthOscillator::oscillator1].routeModEnvPitch (osc1Pitch);
        slot[SynthOscillator::oscillator2].routeModEnvPitch (osc2Pitch);
        slot[SynthOscillator::subOscillator].routeModEnvPitch (subPitch);
        slot[SynthOscillator::oscillator1].routeModEnvFm (toFm);
    }
}

void SynthVoice::setModEnvelopeDestination (const SynthParameter& record, bool)
{
    std::fill (std::begin (modEnvelopeBuffer), std::end (modEnvelopeBuffer), 0.0f);

    routeModEnvelope (false, kMaxUnisonSlots);
    modEnvDestination = (int) record.getValue();
    modEnvEnabled = modEnvDestination > modEnvOff;
    modEnvToFm = modEnvDestination == modEnvFm;

    if (modEnvEnabled)
        routeModEnvelope (true, kMaxUnisonSlots);
}

//==============================================================================
void SynthVoice::routeLfo (int destination, int mode, bool on)
{
    const int source = mode == voiceLfoMode ? SynthOscillator::voiceLfoSource : SynthOscillator::globalLfoSource;

    auto forOscillators = [this] (bool first, bool second, bool sub, auto&& action) {
        for (auto& slot : slots)
        {
            if (first)  action ((*slot)[SynthOscillator::oscillator1]);
            if (second) action ((*slot)[SynthOscillator::oscillator2]);
            if (sub)    action ((*slot)[SynthOscillator::subOscillator]);
        }
    };

    auto pitch = [source, on] (SynthOscillator& o) { o.routeLfoPitch (source, on); };
    auto width = [source, on] (SynthOscillator& o) { o.routeLfoPulseWidth (source, on); };

    switch (destination)
    {
        case lfoAllPitch:        forOscillators (true, true, true, pitch); break;
        case lfoOsc1Pitch:       forOscillators (true, false, false, pitch); break;
        case lfoOsc2Pitch:       forOscillators (false, true, false, pitch); break;
        case lfoBothPulseWidths: forOscillators (true, true, false, width); break;
        case lfoOsc1PulseWidth:  forOscillators (true, false, false, width); break;
        case lfoOsc2PulseWidth:  forOscillators (false, true, false, width); break;

        case lfoVolume:
            (mode == voiceLfoMode ? voiceLfoToAmp : globalLfoToAmp) = on;
            break;

        case lfoCutoff:
            if (mode == voiceLfoMode)
            {
                filter1.routeVoiceLfo (on);
                filter2.routeVoiceLfo (on);
            }
            else
            {
                filter1.routeGlobalLfo (on);
                filter2.routeGlobalLfo (on);
            }
            break;

        default: // off, and the pan, which the voice and the synth read from the mode
            break;
    }
}

void SynthVoice::setLfoMode (const SynthParameter& record, bool)
{
    if (record.getValue() == 0.0f)
        return;

    const int newMode = record.index == Param::lfoPoly ? voiceLfoMode : globalLfoMode;
    if (newMode == lfoMode)
        return;

    routeLfo (lfoDestination, lfoMode, false);
    lfoMode = newMode;
    routeLfo (lfoDestination, lfoMode, true);
}

void SynthVoice::setLfoRetrigger (const SynthParameter& record, bool)
{
    lfoRetrigger = record.getValue() != 0.0f;

    if (! lfoRetrigger)
        voiceLfo.resetPhase();
}

void SynthVoice::setVoiceLfoParameter (const SynthParameter& record, bool ramped)
{
    voiceLfo.setParameter (record, ramped);
}

void SynthVoice::setLfoDestination (const SynthParameter& record, bool)
{
    routeLfo (lfoDestination, lfoMode, false);
    std::fill (std::begin (voiceLfoBuffer), std::end (voiceLfoBuffer), 0.0f);
    lfoDestination = (int) record.getValue();
    routeLfo (lfoDestination, lfoMode, true);
}

void SynthVoice::setVoiceMode (const SynthParameter& record, bool)
{
    if (record.getValue() == 0.0f)
        return;

    voiceMode = record.index == Param::mono ? mono : record.index == Param::legato ? legato : poly;
}

void SynthVoice::setPorta (const SynthParameter& record, bool ramped)
{
    setOscillatorParameter (record, ramped);
    glideOn = record.getValue() > 0.0f;
}

void SynthVoice::setModWheelDestination (const SynthParameter& record, bool)
{
    undoModWheel (modWheelDestination);
    modWheelDestination = (int) record.getValue();

    if (modWheelAmount >= kMinWheelAmount)
        applyModWheel();
}

void SynthVoice::setModWheelAmount (const SynthParameter& record, bool)
{
    modWheelAmount = record.getValue();

    if (modWheelAmount < kMinWheelAmount)
        undoModWheel (modWheelDestination);
    else
        applyModWheel();
}

//==============================================================================
void SynthVoice::undoVelocity()
{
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

void SynthVoice::setVelocityDestination (const SynthParameter& record, bool)
{
    undoVelocity();
    velocityDestination = (int) record.getValue();

    if (isSounding())
        applyVelocity();
}

void SynthVoice::setVelocityAmount (const SynthParameter& record, bool)
{
    velocityAmount = record.getValue();
    undoVelocity();

    if (isSounding())
        applyVelocity();
}

void SynthVoice::setPitchBendRange (const SynthParameter& record, bool)
{
    pitchBendRange = (int) record.getValue() - 1;

    // A held wheel follows the new range at once, back to the key for none.
    if (isSounding() && bendOffCentre)
        applyBend();
}

//==============================================================================
int SynthVoice::wantedChannelCount() const noexcept
{
    return (unisonOn && spread.target > 0.0f) ? 2 : 1;
}

void SynthVoice::applyChannelCount (int channels)
{
    numChannels = channels;
    noise.setNumChannels (channels);
    filter1.setNumChannels (channels);
    filter2.setNumChannels (channels);
}

void SynthVoice::updateChannelCount()
{
    const int channels = wantedChannelCount();
    if (channels != numChannels)
        applyChannelCount (channels);
}

void SynthVoice::setUnisonOn (const SynthParameter& record, bool)
{
    unisonOn = record.getValue() != 0.0f;
    activeSlots = unisonOn ? unisonVoices : 1;

    // Switching unison either way starts the voice's channels afresh.
    applyChannelCount (wantedChannelCount());

    forEachOscillator ([this] (SynthOscillator& o) {
        o.setBaseNote (key);
        o.setUnisonOn (unisonOn);
        o.updateUnisonDetune();
    });
}

void SynthVoice::setUnisonVoices (const SynthParameter& record, bool)
{
    unisonVoices = std::clamp ((int) record.getValue(), 2, kMaxUnisonSlots);

    if (! unisonOn)
        return;

    activeSlots = unisonVoices;
    forEachOscillator ([this] (SynthOscillator& o) {
        o.updateUnisonDetune();
        if (isSounding())
            o.setBaseNote (key);
    });
}

void SynthVoice::setUnisonDetune (const SynthParameter& record, bool ramped)
{
    setOscillatorParameter (record, ramped);
    forEachOscillator ([] (SynthOscillator& o) { o.updateUnisonDetune(); });
}

void SynthVoice::updateSpreadGains (float s) noexcept
{
    const float left = std::sin ((1.0f - s) * kQuarterPi);
    const float right = std::sin ((1.0f + s) * kQuarterPi);

    for (int slot = 0; slot < kMaxUnisonSlots; ++slot)
    {
        const bool even = slot % 2 == 0;
        slotLeft[(size_t) slot] = even ? left : right;
        slotRight[(size_t) slot] = even ? right : left;
    }

    noise.setPanGains (left, right);
}

void SynthVoice::setUnisonSpread (const SynthParameter& record, bool ramped)
{
    spread.follow (record.getTarget(), ramped);
    if (! ramped)
        updateSpreadGains (spread.current);

    if (unisonOn)
        updateChannelCount();
}

//==============================================================================
bool SynthVoice::renderSources (int numSamples, DspCopy copy)
{
    const bool voiceLfoRuns = lfoMode == voiceLfoMode && lfoDestination > lfoOff;

    if (! isSounding())
    {
        if (voiceLfoRuns)
            voiceLfo.advance (numSamples);
        return false;
    }

    // The first slot's state is fetched while the modulation renders.
    slots[0]->prefetch();

    if (voiceLfoRuns)
        voiceLfo.render (voiceLfoBuffer, numSamples, copy);

    bool modEnvelopeFinished = false;
    if (modEnvelopeRunning)
        modEnvelopeFinished = ! modEnvelope.render (modEnvelopeBuffer, numSamples);

    // The unison spread glides once per sample for all slots.
    const bool spreading = spread.isRamping();
    if (spreading)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            updateSpreadGains (spread.next());
            spreadLeft[i] = slotLeft[0];
            spreadRight[i] = slotRight[0];
        }
    }

    // Oscillators: rendered where they can be heard, otherwise their phases keep time.
    const auto run1 = ! osc1On ? OscillatorRun::still
                    : (osc1Active || syncOn || ringOn) ? OscillatorRun::render : OscillatorRun::advance;
    const auto run2 = ! osc2On ? OscillatorRun::still
                    : (osc2Active || fmOn || modEnvToFm) ? OscillatorRun::render : OscillatorRun::advance;
    const auto runSub = subActive ? OscillatorRun::render : OscillatorRun::advance;

    using FVO = juce::FloatVectorOperations;

    if (numChannels == 1)
    {
        // Every slot sits in the centre: the slots add up first, scaled once.
        FVO::clear (output[0], numSamples);

        for (int s = 0; s < activeSlots; ++s)
        {
            if (s + 1 < activeSlots)
                slots[(size_t) s + 1]->prefetch();

            slots[(size_t) s]->render (output[0], numSamples, scratch, run1, run2, runSub, copy, s > 0);
        }

        FVO::multiply (output[0], kCentreGain, numSamples);
    }
    else
    {
        // Slots 0 and 2 share one pair of pan gains and slots 1 and 3 the
        // mirrored pair: each pair adds up first and is panned once.
        for (auto& sum : slotPairs)
            FVO::clear (sum, numSamples);

        for (int s = 0; s < activeSlots; ++s)
        {
            if (s + 1 < activeSlots)
                slots[(size_t) s + 1]->prefetch();

            slots[(size_t) s]->render (slotPairs[s % 2], numSamples, scratch, run1, run2, runSub, copy, s > 0);
        }

        // Both channels in one pass over the pair sums.
        const float* const even = slotPairs[0];
        const float* const odd = slotPairs[1];
        float* const left = output[0];
        float* const right = output[1];

        if (spreading)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = even[i] * spreadLeft[i] + odd[i] * spreadRight[i];
                right[i] = even[i] * spreadRight[i] + odd[i] * spreadLeft[i];
            }
        }
        else
        {
            const float l = slotLeft[0], r = slotRight[0];

            for (int i = 0; i < numSamples; ++i)
            {
                left[i] = even[i] * l + odd[i] * r;
                right[i] = even[i] * r + odd[i] * l;
            }
        }
    }

    if (modEnvelopeFinished)
    {
        modEnvelopeRunning = false;
        routeModEnvelope (false, activeSlots);
    }

    float* const channels[kMaxChannels] = { output[0], output[1] };
    noise.addInto (channels, numSamples, unisonOn, copy);

    if (filterEnvelopeRunning && ! filterEnvelope.render (filterEnvelopeBuffer, numSamples))
    {
        filterEnvelopeRunning = false;
        filter1.stopFollowingAfterBlock();
        filter2.stopFollowingAfterBlock();
    }

    return true;
}

SynthFilter::Chain SynthVoice::getFilterChain() noexcept
{
    return { &filter1, &filter2, numStages, { output[0], output[1] } };
}

void SynthVoice::finishRender (float* mixLeft, float* mixRight, int numSamples)
{
    using FVO = juce::FloatVectorOperations;
    ampEnvelope.render (ampBuffer, numSamples);

    // Amplitude: envelope, velocity and the LFO routed to the volume.
    const float* gain = ampBuffer;

    if (velocityToVolume || globalLfoToAmp || voiceLfoToAmp)
    {
        FVO::copy (gainBuffer, ampBuffer, numSamples);

        if (velocityToVolume)
            FVO::multiply (gainBuffer, velocityGain, numSamples);

        const float* lfos[] = { globalLfoToAmp ? globalLfoBuffer : nullptr, voiceLfoToAmp ? voiceLfoBuffer : nullptr };

        for (const auto* lfo : lfos)
            if (lfo != nullptr)
                for (int i = 0; i < numSamples; ++i)
                    gainBuffer[i] *= std::max (0.0f, lfo[i] + 1.0f);

        gain = gainBuffer;
    }

    // The amplitude applied and the voice panned into the mix in one pass,
    // by the voice LFO when it pans each voice.
    const float* const left = output[0];
    const float* const right = output[numChannels - 1];

    if (lfoMode == voiceLfoMode && lfoDestination == lfoPan)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float v = std::clamp (voiceLfoBuffer[i], -1.0f, 1.0f);
            mixLeft[i] += (left[i] * gain[i]) * sineTable[(int) ((1.0f - v) * (float) kPanIndexScale)];
            mixRight[i] += (right[i] * gain[i]) * sineTable[(int) ((v + 1.0f) * (float) kPanIndexScale)];
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            mixLeft[i] += (left[i] * gain[i]) * kCentreGain;
            mixRight[i] += (right[i] * gain[i]) * kCentreGain;
        }
    }

    // End checks: the voice ends, a stolen note gives way, or a deferred stop
    // is carried out. A held key with nothing deferred has nothing to check.
    if (keyDown && ! quickReleasing && pendingStop.count < 2)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const bool silent = ampBuffer[i] < kSilence;

        if (quickReleasing && silent)
        {
            quickReleasing = false;
                    ampEnvelope.resetReleaseCurve();

            if (pendingStart.waiting)
            {
                const auto start = pendingStart;
                pendingStart = {};
                beginNote (start.note, start.sound, start.legato, start.velocity);
            }
            else
            {
                // Nothing follows the fade (all sound off): a stop that came
                // meanwhile belongs to the note that has faded.
                if (pendingStop.count > 0)
                {
                    const auto stop = pendingStop;
                    pendingStop = {};
                    endNote (stop.allowTailOff, stop.legato);
                }

                if (! keyDown)
                    endVoice();
            }
            break;
        }

        if (! keyDown && silent)
        {
            endVoice();
            break;
        }

        if (pendingStop.count >= 2 && ampEnvelope.hasRenderedSinceNoteOn())
        {
            const auto stop = pendingStop;
            pendingStop = {};
            endNote (stop.allowTailOff, stop.legato);
            break;
        }
    }
}

} // namespace tonequill
