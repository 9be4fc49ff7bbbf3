/*
 * Sends each parameter record through a table of member function pointers and brings the voice's
 * parts and its cached flags into line with the new value. A handler that serves several indices
 * works out the oscillator, envelope stage or mode from the record's index. Oscillator settings go
 * to all four slots, playing or not, so a slot that unison switches on later is up to date.
 * Handlers that move a modulation to another target take the old route away before they store the
 * new setting, since the stored setting is what tells them which route to remove.
 */
#include "SynthVoice.h"

#include <algorithm>
#include <cmath>
#include "VoiceDestinations.h"

// The voice's parameters: one handler per index, each handing plain values
// to the parts it concerns.

namespace tonequill
{

using namespace voiceDestinations;

namespace
{
    // Wheel amounts below this count as none, and their contribution is taken back instead of
    // applied.
    constexpr float kMinWheelAmount = 0.0001f;
    constexpr float kQuarterPi = 0.78539816f;
}

// Which handler each voice parameter goes to, by index.
const std::array<SynthVoice::Handler, Param::unisonSpread + 1> SynthVoice::parameterHandlers = [] {
    // The braces set each entry to null, so an index without a handler is skipped by
    // applyParameter().
    std::array<Handler, Param::unisonSpread + 1> h {};

    h[Param::osc1On]       = &SynthVoice::setOsc1On;
    h[Param::osc2On]       = &SynthVoice::setOsc2On;
    // Handlers shared by several oscillators subtract the first index of their group, so these
    // indices must stay consecutive and in the order of the oscillator numbers.
    h[Param::osc1Wave]     = &SynthVoice::setWave;
    h[Param::osc2Wave]     = &SynthVoice::setWave;
    h[Param::subWave]      = &SynthVoice::setWave;
    h[Param::osc1Semi]     = &SynthVoice::setSemitones;
    h[Param::osc2Semi]     = &SynthVoice::setSemitones;
    h[Param::osc1Fine]     = &SynthVoice::setFineTuning;
    h[Param::osc2Fine]     = &SynthVoice::setFineTuning;
    h[Param::osc1PW]       = &SynthVoice::setPulseWidth;
    h[Param::osc2PW]       = &SynthVoice::setPulseWidth;
    h[Param::oscMix]       = &SynthVoice::setOscMix;
    h[Param::fm]           = &SynthVoice::setFm;
    h[Param::subVol]       = &SynthVoice::setSubVol;
    h[Param::noise]        = &SynthVoice::setNoise;
    h[Param::sync]         = &SynthVoice::setSync;
    h[Param::ring]         = &SynthVoice::setRing;
    h[Param::start]        = &SynthVoice::setStart;
    h[Param::filterType]   = &SynthVoice::setFilterType;
    h[Param::key]          = &SynthVoice::setKeyTracking;
    h[Param::cutoff]       = &SynthVoice::setCutoff;
    h[Param::res]          = &SynthVoice::setResonance;
    h[Param::aFilEnv]      = &SynthVoice::setFilterEnvelopeTime;
    h[Param::dFilEnv]      = &SynthVoice::setFilterEnvelopeTime;
    h[Param::sFilEnv]      = &SynthVoice::setFilterSustain;
    h[Param::rFilEnv]      = &SynthVoice::setFilterEnvelopeTime;
    h[Param::fEnvAmt]      = &SynthVoice::setFilterEnvelopeAmount;
    h[Param::aAmpEnv]      = &SynthVoice::setAmpEnvelopeTime;
    h[Param::dAmpEnv]      = &SynthVoice::setAmpEnvelopeTime;
    h[Param::sAmpEnv]      = &SynthVoice::setAmpSustain;
    h[Param::rAmpEnv]      = &SynthVoice::setAmpEnvelopeTime;
    h[Param::aModEnv]      = &SynthVoice::setModEnvelopeTime;
    h[Param::dModEnv]      = &SynthVoice::setModEnvelopeTime;
    h[Param::mEnvAmt]      = &SynthVoice::setModEnvelopeAmount;
    h[Param::mEnvDest]     = &SynthVoice::setModEnvelopeDestination;
    h[Param::lfoMono]      = &SynthVoice::setLfoMode;
    h[Param::lfoPoly]      = &SynthVoice::setLfoMode;
    h[Param::lfoTrig]      = &SynthVoice::setLfoRetrigger;
    h[Param::lfoWave]      = &SynthVoice::setLfoWave;
    h[Param::lfoAmt]       = &SynthVoice::setLfoAmount;
    h[Param::lfoRate]      = &SynthVoice::setLfoRate;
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
void SynthVoice::applyParameter (const SynthParameter& record)
{
    // Indices outside the table do not concern the voice; the check also keeps a negative one from
    // being used as a subscript.
    if (record.index < 0 || record.index >= (int) parameterHandlers.size())
        return;

    // A silent voice takes the value at once, even if the record asks for a ramp.
    if (const auto handler = parameterHandlers[(size_t) record.index])
        (this->*handler) (record, record.ramp && isSounding());
}

void SynthVoice::updateOscillatorActivity() noexcept
{
    // An oscillator mixed fully out is not heard; its target decides at once.
    osc1Active = osc1On && oscMix < 1.0f;
    // At mix 0 only oscillator 1 can be active, at 1 only oscillator 2, and anywhere between both
    // are if switched on.
    osc2Active = osc2On && oscMix > 0.0f;
}

//==============================================================================
// The oscillators: indices of one kind run oscillator 1, oscillator 2 (and the sub)
void SynthVoice::setWave (const SynthParameter& record, bool)
{
    const int wave = (int) record.getValue();
    // osc1Wave gives number 0, and the indices after it give the next oscillators.
    forEachOscillator (record.index - Param::osc1Wave, [wave] (SynthOscillator& o) { o.setWave (wave); });
}

void SynthVoice::setSemitones (const SynthParameter& record, bool)
{
    // The cast drops any fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2.
    const int semitones = (int) record.getValue();
    forEachOscillator (record.index - Param::osc1Semi, [semitones] (SynthOscillator& o) { o.setSemitones (semitones); });
}

void SynthVoice::setFineTuning (const SynthParameter& record, bool)
{
    const float fine = record.getValue();
    forEachOscillator (record.index - Param::osc1Fine, [fine] (SynthOscillator& o) { o.setFineTuning (fine); });
}

void SynthVoice::setPulseWidth (const SynthParameter& record, bool ramped)
{
    const float width = record.getValue();
    forEachOscillator (record.index - Param::osc1PW, [=] (SynthOscillator& o) { o.setPulseWidth (width, ramped); });
}

void SynthVoice::setOsc1On (const SynthParameter& record, bool)
{
    osc1On = record.getValue() != 0.0f;

    // Oscillator 2 keeps it for its couplings.
    const bool on = osc1On;
    forEachOscillator (SynthOscillator::oscillator2, [on] (SynthOscillator& o) { o.setOscillator1On (on); });
    updateOscillatorActivity();
}

void SynthVoice::setOsc2On (const SynthParameter& record, bool)
{
    osc2On = record.getValue() != 0.0f;
    updateOscillatorActivity();
}

void SynthVoice::setOscMix (const SynthParameter& record, bool ramped)
{
    const float mix = record.getValue();
    // The two levels add up to 1: a mix of 0.25 gives oscillator 1 a level of 0.75 and oscillator
    // 2 one of 0.25.
    forEachOscillator (SynthOscillator::oscillator1, [=] (SynthOscillator& o) { o.setLevel (1.0f - mix, ramped); });
    forEachOscillator (SynthOscillator::oscillator2, [=] (SynthOscillator& o) { o.setLevel (mix, ramped); });
    // The levels take the record's value, but activity goes by where the mix is heading.
    oscMix = record.getTarget();
    updateOscillatorActivity();
}

void SynthVoice::setFm (const SynthParameter& record, bool)
{
    const float depth = record.getValue();
    forEachOscillator (SynthOscillator::oscillator1, [depth] (SynthOscillator& o) { o.setFmDepth (depth); });
    fmOn = depth > 0.0f;
}

void SynthVoice::setSubVol (const SynthParameter& record, bool ramped)
{
    const float level = record.getValue();
    forEachOscillator (SynthOscillator::subOscillator, [=] (SynthOscillator& o) { o.setLevel (level, ramped); });
    // Decided by the target: a fade in makes the sub active from its start, while a fade to below
    // the threshold makes it inactive at once.
    subActive = record.getTarget() >= SynthNoise::kActiveLevel;
}

void SynthVoice::setSync (const SynthParameter& record, bool)
{
    syncOn = record.getValue() > 0.0f;

    const bool on = record.getValue() != 0.0f;
    // Sync is set on both oscillators, ring modulation in setRing() on oscillator 2 alone.
    forEachOscillator (SynthOscillator::oscillator1, [on] (SynthOscillator& o) { o.setSync (on); });
    forEachOscillator (SynthOscillator::oscillator2, [on] (SynthOscillator& o) { o.setSync (on); });
}

void SynthVoice::setRing (const SynthParameter& record, bool)
{
    ringOn = record.getValue() == 1.0f;

    const bool on = record.getValue() != 0.0f;
    forEachOscillator (SynthOscillator::oscillator2, [on] (SynthOscillator& o) { o.setRing (on); });
}

void SynthVoice::setModEnvelopeAmount (const SynthParameter& record, bool)
{
    const float amount = record.getValue();
    // All twelve oscillators get the amount; routeModEnvelope() decides which of them use it.
    forEachOscillator ([amount] (SynthOscillator& o) { o.setEnvelopeAmount (amount); });
}

void SynthVoice::setPorta (const SynthParameter& record, bool)
{
    const float milliseconds = record.getValue();
    forEachOscillator ([milliseconds] (SynthOscillator& o) { o.setGlideTime (milliseconds); });
    // beginNote() reads this flag, so with a time of 0 later notes jump straight to their key.
    glideOn = milliseconds > 0.0f;
}

void SynthVoice::setStart (const SynthParameter& record, bool)
{
    // Takes effect at the next fresh note, in startFreshNote(); a legato move never restarts the
    // phases.
    restartPhases = record.getValue() != 0.0f;
}

//==============================================================================
// The noise and the filters
void SynthVoice::setNoise (const SynthParameter& record, bool ramped)
{
    noise.setLevel (record.getValue(), ramped);
    // Asked after the level is set, because the noise itself decides whether that level is active.
    noiseActive = noise.isActive();
}

void SynthVoice::setFilterType (const SynthParameter& record, bool)
{
    // The second stage stays a low-pass; the type says whether it runs.
    const int type = (int) record.getValue();
    filter1.setType (type);
    numStages = SynthFilter::getTraits (type).stages;

    // A second stage that was idle takes over the first one's envelope contribution before it
    // runs. With a single stage there is nothing to bring into line.
    if (numStages == 2)
        filter2.takeEnvelopeContribution (filter1);
}

void SynthVoice::setKeyTracking (const SynthParameter& record, bool)
{
    keyTrackingAmount = record.getValue();
    keyTrackingOn = keyTrackingAmount > 0.0f;

    // The offset for the held key is worked out before tracking is switched on below, so the
    // filters do not start from an older key. With no key down, beginNote() does this at the next
    // start.
    if (keyTrackingOn && keyDown)
    {
        filter1.updateKeyTracking (key, keyTrackingAmount);
        filter2.updateKeyTracking (key, keyTrackingAmount);
    }

    filter1.setKeyTracking (keyTrackingOn);
    filter2.setKeyTracking (keyTrackingOn);
}

void SynthVoice::setCutoff (const SynthParameter& record, bool ramped)
{
    // A second stage that does not run takes the change at once.
    filter1.setCutoff (record.getValue(), ramped);
    filter2.setCutoff (record.getValue(), ramped && numStages == 2);
}

void SynthVoice::setFilterEnvelopeAmount (const SynthParameter& record, bool ramped)
{
    filter1.setEnvelopeAmount (record.getValue(), ramped);
    // As with the cutoff, the second stage ramps only while it runs.
    filter2.setEnvelopeAmount (record.getValue(), ramped && numStages == 2);
}

void SynthVoice::setResonance (const SynthParameter& record, bool)
{
    // Only the first stage has a resonance setting here, and the modulation wheel's resonance goes
    // to that stage too.
    filter1.setResonance (record.getValue());
}

//==============================================================================
// The envelopes: the time indices of each run attack, decay, (sustain,) release
void SynthVoice::setEnvelopeTime (SynthEnvelope& envelope, int stage, float milliseconds) noexcept
{
    switch (stage)
    {
        case SynthEnvelope::attackStage:  envelope.setAttackTime (milliseconds); break;
        case SynthEnvelope::decayStage:   envelope.setDecayTime (milliseconds); break;
        case SynthEnvelope::releaseStage: envelope.setReleaseTime (milliseconds); break;
        default: break;
    }
}

void SynthVoice::setFilterEnvelopeTime (const SynthParameter& record, bool)
{
    // The distance from the attack index is used directly as the envelope stage, so the parameter
    // indices and the stage numbers must stay in step. The sustain index has a handler of its own.
    setEnvelopeTime (filterEnvelope, record.index - Param::aFilEnv, record.getValue());
}

void SynthVoice::setFilterSustain (const SynthParameter& record, bool ramped)
{
    filterEnvelope.setSustain (record.getValue(), ramped);

    // While the envelope holds its sustain, the filters work from a held level and would not
    // notice the change, so it is handed to them here.
    if (filterEnvelope.isHoldingSustain())
    {
        filter1.setHeldLevel (record.getValue());
        filter2.setHeldLevel (record.getValue());
    }
}

void SynthVoice::setAmpEnvelopeTime (const SynthParameter& record, bool)
{
    setEnvelopeTime (ampEnvelope, record.index - Param::aAmpEnv, record.getValue());
}

void SynthVoice::setAmpSustain (const SynthParameter& record, bool ramped)
{
    ampEnvelope.setSustain (record.getValue(), ramped);
}

void SynthVoice::setModEnvelopeTime (const SynthParameter& record, bool)
{
    // The table sends only the attack and decay indices here.
    setEnvelopeTime (modEnvelope, record.index - Param::aModEnv, record.getValue());
}

void SynthVoice::routeModEnvelope (bool on, int slotCount)
{
    // All four routes are written on each call, true or false, so one call replaces whatever the
    // covered slots had. For the all-pitch destination the three pitch routes are on and FM is
    // off; with on false, everything is off.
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
    // Cleared so that values from the last rendered sub-block do not act on the new destination.
    std::fill (std::begin (modEnvelopeBuffer), std::end (modEnvelopeBuffer), 0.0f);

    // Covers all four slots, including those not playing. When the new destination is off, this is
    // the only routing call, and it leaves no route behind.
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
    // The same code makes and removes a route, so a route must be removed with the destination and
    // mode it was made with.
    const int source = mode == voiceLfoMode ? SynthOscillator::voiceLfoSource : SynthOscillator::globalLfoSource;

    // Applies the action to the chosen oscillators of every slot, so slots that unison adds later
    // already have the route.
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

        // The conditional picks one of the two flags and the assignment writes to it; the other
        // mode's flag is left as it is.
        case lfoVolume:
            (mode == voiceLfoMode ? voiceLfoToAmp : globalLfoToAmp) = on;
            break;

        // Both stages are routed even if the second does not run, so setFilterType() need not
        // route anything when it brings that stage in.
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
    // Each mode has its own switch. A switch going to 0 chooses nothing; only the one that goes on
    // sets the mode, so the order in which the two arrive does not matter.
    if (record.getValue() == 0.0f)
        return;

    const int newMode = record.index == Param::lfoPoly ? voiceLfoMode : globalLfoMode;
    if (newMode == lfoMode)
        return;

    // Must come before lfoMode changes. Otherwise the old source would stay routed beside the new
    // one, and no later call would know to remove it.
    routeLfo (lfoDestination, lfoMode, false);
    lfoMode = newMode;
    routeLfo (lfoDestination, lfoMode, true);
}

void SynthVoice::setLfoRetrigger (const SynthParameter& record, bool)
{
    lfoRetrigger = record.getValue() != 0.0f;

    // With retrigger off, beginNote() no longer restarts the LFO, so its cycle starts here once
    // and then runs on across note starts.
    if (! lfoRetrigger)
        voiceLfo.resetPhase();
}

void SynthVoice::setLfoWave (const SynthParameter& record, bool)
{
    // Wave, amount and rate go to the voice's own LFO only; the global one belongs to the synth.
    voiceLfo.setWave ((int) record.getValue());
}

void SynthVoice::setLfoAmount (const SynthParameter& record, bool ramped)
{
    voiceLfo.setAmount (record.getValue(), ramped);
}

void SynthVoice::setLfoRate (const SynthParameter& record, bool)
{
    voiceLfo.setRate (record.getValue());
}

void SynthVoice::setLfoDestination (const SynthParameter& record, bool)
{
    // The old destination is unrouted while lfoDestination still names it, and the buffer is
    // cleared so that no old LFO values reach the new target.
    routeLfo (lfoDestination, lfoMode, false);
    std::fill (std::begin (voiceLfoBuffer), std::end (voiceLfoBuffer), 0.0f);
    lfoDestination = (int) record.getValue();
    routeLfo (lfoDestination, lfoMode, true);
}

void SynthVoice::setVoiceMode (const SynthParameter& record, bool)
{
    // As with the LFO mode, a switch going to 0 is ignored and the last mode chosen stays.
    // beginNote() reads the mode, so a sounding note is not changed by it.
    if (record.getValue() == 0.0f)
        return;

    voiceMode = record.index == Param::mono ? mono : record.index == Param::legato ? legato : poly;
}

void SynthVoice::setModWheelDestination (const SynthParameter& record, bool)
{
    // Needs the old destination, so it runs before the new one is stored.
    undoModWheel (modWheelDestination);
    modWheelDestination = (int) record.getValue();

    // Uses the last wheel value, so the new destination responds without the wheel having to move.
    if (modWheelAmount >= kMinWheelAmount)
        applyModWheel();
}

void SynthVoice::setModWheelAmount (const SynthParameter& record, bool)
{
    modWheelAmount = record.getValue();

    // Turning the amount down to nothing removes the contribution at once; any other amount is
    // applied again to the wheel's last value.
    if (modWheelAmount < kMinWheelAmount)
        undoModWheel (modWheelDestination);
    else
        applyModWheel();
}

void SynthVoice::setVelocityDestination (const SynthParameter& record, bool)
{
    // Notes that start afterwards take the new destination; a sounding note
    // keeps what its start applied until the next start (beginNote undoes it
    // there) or an amount change.
    velocityDestination = (int) record.getValue();

    // A silent voice has no note to keep the old contribution for, and the new one is applied by
    // the next beginNote().
    if (! isSounding())
        undoVelocity();
}

void SynthVoice::setVelocityAmount (const SynthParameter& record, bool)
{
    velocityAmount = record.getValue();
    // Undone first, since an amount of 0 makes applyVelocity() return without writing. A sounding
    // note is then worked out again from the velocity it was started with.
    undoVelocity();

    if (isSounding())
        applyVelocity();
}

void SynthVoice::setPitchBendRange (const SynthParameter& record, bool)
{
    // The parameter counts from 1: a value of 1 means no bend and 13 means 12 semitones.
    pitchBendRange = (int) record.getValue() - 1;

    // A held wheel follows the new range at once, back to the key for none.
    if (isSounding() && bendOffCentre)
        applyBend();
}

//==============================================================================
int SynthVoice::wantedChannelCount() const noexcept
{
    // The target decides, not the current value: a ramp up from 0 gives two channels from its
    // start, and a ramp down to 0 gives one at once.
    return (unisonOn && spread.target > 0.0f) ? 2 : 1;
}

void SynthVoice::applyChannelCount (int channels)
{
    // The count is changed through this function alone, so the voice, its noise and both filters
    // agree on the number of channels.
    numChannels = channels;
    noise.setNumChannels (channels);
    filter1.setNumChannels (channels);
    filter2.setNumChannels (channels);
}

void SynthVoice::updateChannelCount()
{
    const int channels = wantedChannelCount();
    // An unchanged count is not applied again, which leaves the noise and the filters undisturbed.
    if (channels != numChannels)
        applyChannelCount (channels);
}

void SynthVoice::setUnisonOn (const SynthParameter& record, bool)
{
    unisonOn = record.getValue() != 0.0f;
    // unisonVoices keeps its value while unison is off, so switching it back on restores the same
    // number of slots.
    activeSlots = unisonOn ? unisonVoices : 1;

    // Switching unison either way starts the voice's channels afresh.
    applyChannelCount (wantedChannelCount());

    // Slots that were idle are put on the current key, and the detune is updated last, once each
    // oscillator knows the new switch.
    forEachOscillator ([this] (SynthOscillator& o) {
        o.setBaseNote (key);
        o.setUnisonOn (unisonOn);
        o.updateUnisonDetune();
    });
}

void SynthVoice::setUnisonVoices (const SynthParameter& record, bool)
{
    // The limits keep activeSlots within the slot array: 1 becomes 2, and 7 becomes 4.
    unisonVoices = std::clamp ((int) record.getValue(), 2, kMaxUnisonSlots);

    if (! unisonOn)
        return;

    activeSlots = unisonVoices;
    forEachOscillator ([this] (SynthOscillator& o) {
        o.updateUnisonDetune();
        // A silent voice can skip this, because beginNote() gives the key to all four slots.
        if (isSounding())
            o.setBaseNote (key);
    });
}

void SynthVoice::setUnisonDetune (const SynthParameter& record, bool)
{
    const float semitones = record.getValue();
    forEachOscillator ([semitones] (SynthOscillator& o) {
        // Set before the update, which would otherwise work from the old detune.
        o.setUnisonDetune (semitones);
        o.updateUnisonDetune();
    });
}

void SynthVoice::updateSpreadGains (float s) noexcept
{
    // The two angles add up to a quarter turn, so the squares of the gains add up to 1 and the
    // power stays the same at any spread. Spread 0 gives 0.707 on both sides, 0.5 gives about
    // 0.383 and 0.924, and 1 gives 0 and 1.
    const float left = std::sin ((1.0f - s) * kQuarterPi);
    const float right = std::sin ((1.0f + s) * kQuarterPi);

    for (int slot = 0; slot < kMaxUnisonSlots; ++slot)
    {
        // Even slots move to the right and odd ones to the left as the spread grows, each pair
        // mirroring the other.
        const bool even = slot % 2 == 0;
        slotLeft[(size_t) slot] = even ? left : right;
        slotRight[(size_t) slot] = even ? right : left;
    }

    noise.setPanGains (left, right);
}

void SynthVoice::setUnisonSpread (const SynthParameter& record, bool ramped)
{
    spread.follow (record.getTarget(), ramped);
    // During a ramp the spread is still moving, so the gains are set here only for an immediate
    // change.
    if (! ramped)
        updateSpreadGains (spread.current);

    // With unison off the voice has one channel whatever the spread; setUnisonOn() takes the
    // stored spread into account when it is switched on.
    if (unisonOn)
        updateChannelCount();
}

} // namespace tonequill
