/*
 * Turns MIDI events and parameter changes into calls on a fixed set of voices, then mixes the
 * voices and runs the effects over the mix. handleMidiEvent counts the keys and fills the note
 * stack before noteOn picks a voice; a note-off goes through releaseVoice, which in mono and
 * legato may bring an older held note back. renderSubBlock runs the global LFO before the voices
 * that share its buffer. The lock is re-entrant, which lets a method holding it call others that
 * take it.
 */
#include "MySynth.h"

#include <algorithm>
#include "engine/parameters/SynthOwner.h"

namespace tonequill
{

namespace
{
    constexpr int kAllNotesOff = 123;
    constexpr int kAllSoundOff = 120;
    constexpr int kModWheel = 1;
    constexpr int kSustainPedal = 64;
    constexpr int kPedalDownFrom = 64;     // controller values of 64 and above hold the notes
    constexpr float kMaxMidiValue = 127.0f;
    constexpr float kMinWheelAmount = 0.0001f;
    constexpr int kLfoOff = 1;
    constexpr int kLfoPan = 10;
    constexpr int kWheelOnLfoAmount = 4;
    constexpr int kWheelOnLfoRate = 5;
    constexpr std::uint32_t kFirstVoiceSeed = 0x2545f491u;
    constexpr std::uint32_t kGlobalLfoSeed = 0x68e31da4u;

    // Built once, so that showing a wheel position allocates nothing on the audio thread.
    const juce::String pitchWheelSliderName ("pbSlider");
    const juce::String modWheelSliderName ("mwSlider");
}

MySynth::MySynth (SynthOwner& ownerToUse, std::shared_ptr<const SynthWavetables> wavetablesToUse,
                  std::shared_ptr<const LfoTables> lfoTablesToUse, double initialSampleRate)
    : owner (ownerToUse),
      wavetables (std::move (wavetablesToUse)),
      lfoTables (std::move (lfoTablesToUse)),
      sound (new SynthSound()),
      globalLfo (*lfoTables, kGlobalLfoSeed)
{
    // Each voice gets its own seed, and all share the tables, the global LFO and its one buffer.
    // addVoice hands ownership to the base class, so the array keeps plain pointers that are not
    // deleted here.
    for (int i = 0; i < kMaxVoices; ++i)
    {
        auto* voice = new SynthVoice (*lfoTables, *wavetables, globalLfoBuffer, globalLfo,
                                      kFirstVoiceSeed + (std::uint32_t) i * 7919u);
        voices[(size_t) i] = voice;
        addVoice (voice);
    }

    addSound (sound);
    // Comes after the voices are added: the call can go through allNotesOff, which follows every
    // pointer in the array, and the base class passes the rate on to the voices it holds.
    setCurrentPlaybackSampleRate (initialSampleRate);
}

// The base class deletes the voices after this class's members are gone, so a voice's destructor
// must not use the tables, the buffer or the LFO it was given.
MySynth::~MySynth() = default;

//==============================================================================
void MySynth::setParameter (int index, float value)
{
    parameters.setParameter (index, value, owner);
}

void MySynth::setAllParameters (const std::array<float, kNumParameters>& values)
{
    parameters.setAllParameters (values, owner);
}

void MySynth::applyParameterChanges()
{
    parameters.applyChanges (*this);
}

void MySynth::applyToVoices (SynthParameter& parameter)
{
    // Every voice keeps every setting, also those beyond the voice count, so
    // that a larger count needs nothing but the count.
    for (int i = kMaxVoices; --i >= 0;)
        voices[(size_t) i]->applyParameter (parameter);
}

void MySynth::applyToSynth (SynthParameter& parameter)
{
    const int index = parameter.index;
    const float value = parameter.getValue();

    if (EffectsChain::handlesParameter (index))
    {
        effects.setParameter (parameter, isAnyVoiceSounding());
        return;
    }

    switch (index)
    {
        case Param::lfoMono:
        case Param::lfoPoly:
            // A 0 changes nothing: a mode is left only by switching the other button on.
            if (value != 0.0f)
            {
                // The two mode buttons are one choice: the other one reads 0.
                parameters.setTargetSilently (index == Param::lfoMono ? Param::lfoPoly : Param::lfoMono, 0.0f);
                lfoMode = index == Param::lfoPoly ? SynthVoice::voiceLfoMode : SynthVoice::globalLfoMode;
                updateGlobalLfo();
            }
            break;

        case Param::lfoSync:  lfoSync = value != 0.0f; break;
        case Param::lfoWave:  globalLfo.setWave ((int) value); break;
        case Param::lfoRate:  globalLfo.setRate (value); break;
        case Param::lfoAmt:   globalLfo.setAmount (value, parameter.ramp && isAnyVoiceSounding()); break;

        case Param::lfoDest:
            lfoDestination = (int) value;
            updateGlobalLfo();
            break;

        case Param::mono:
        case Param::legato:
        case Param::poly:
            if (value != 0.0f)
                voiceMode = index == Param::mono ? SynthVoice::mono
                          : index == Param::legato ? SynthVoice::legato : SynthVoice::poly;
            break;

        case Param::mwDest:
            // The old destination must be cleared before modWheelDestination changes, since
            // undoModWheelOnGlobalLfo chooses what to clear by it. Otherwise the wheel's share
            // would stay on the rate or amount it no longer drives.
            if (lfoMode == SynthVoice::globalLfoMode)
                undoModWheelOnGlobalLfo();
            modWheelDestination = (int) value;
            applyModWheelToGlobalLfo();
            break;

        case Param::mwAmt:
            modWheelAmount = value;
            if (modWheelAmount < kMinWheelAmount && lfoMode == SynthVoice::globalLfoMode)
                undoModWheelOnGlobalLfo();
            applyModWheelToGlobalLfo();   // also in poly mode, where the wheel's old share would stay behind
            break;

        case Param::voiceCount:
            setVoiceCount ((int) value);
            break;

        default:
            break;
    }
}

void MySynth::updateGlobalLfo() noexcept
{
    const bool wasRunning = globalLfoRuns;
    globalLfoRuns = lfoMode == SynthVoice::globalLfoMode && lfoDestination > kLfoOff;

    // The effects are handed this buffer whether or not the LFO runs, so values left from its last
    // render would be read again in every sub-block.
    if (wasRunning && ! globalLfoRuns)
        std::fill (std::begin (globalLfoBuffer), std::end (globalLfoBuffer), 0.0f);

    if (lfoDestination == kLfoPan)
        effects.setPanMode (lfoMode == SynthVoice::globalLfoMode ? PanMode::globalLfo : PanMode::voiceLfo);
    else
        effects.setPanMode (PanMode::none);
}

void MySynth::applyModWheelToGlobalLfo()
{
    // An amount of 0.5 gives 0.5 with the wheel at 127 and about 0.25 at 64. Destinations other
    // than rate and amount leave the global LFO alone.
    const float contribution = modWheelAmount * (float) lastModWheelValue / kMaxMidiValue;
    const bool ramped = isAnyVoiceSounding();

    if (modWheelDestination == kWheelOnLfoRate)
        globalLfo.setWheelRate (contribution, ramped);
    else if (modWheelDestination == kWheelOnLfoAmount)
        globalLfo.setWheelAmount (contribution, ramped);
}

void MySynth::undoModWheelOnGlobalLfo() noexcept
{
    if (modWheelDestination == kWheelOnLfoRate)
        globalLfo.clearWheelRate();
    else if (modWheelDestination == kWheelOnLfoAmount)
        globalLfo.clearWheelAmount();
}

void MySynth::setVoiceCount (int count)
{
    // chooseVoice indexes activeVoices - 1, so the count may not drop below 1.
    const int m = std::clamp (count, 1, kMaxVoices);
    const int n = activeVoices;

    if (m < n)
    {
        // Voices above the new count take no more notes. Playing ones are cut
        // while more notes play than the new count allows; the others finish.
        int playing = 0;
        for (int i = 0; i < n; ++i)
            playing += voices[(size_t) i]->getPlayingNote() >= 0 ? 1 : 0;

        // Going from 4 to 2 with voices 1, 2 and 3 playing cuts voice 3; then two notes play, so
        // voice 2 may finish although it takes no new ones.
        for (int i = n - 1; i >= m; --i)
        {
            auto& voice = *voices[(size_t) i];

            if (voice.getPlayingNote() >= 0 && playing > m)
            {
                voice.silence();
                --playing;
            }
        }
    }

    activeVoices = m;

    for (auto* voice : voices)
        voice->restartLfoPhase();
}

//==============================================================================
void MySynth::handleMidiEvent (const juce::MidiMessage& m)
{
    // Note-offs are dropped too, so keys let go meanwhile stay in the count until it is reset.
    if (! midiInputEnabled.load (std::memory_order_relaxed))
        return;

    const int channel = m.getChannel();

    if (m.isNoteOn())
    {
        // Count and stack change before noteOn, whose helpers read the count for legato and
        // retriggering. Channel and velocity are kept for releaseVoice to use when an older key
        // comes back. A note-on with velocity 0 does not get here: JUCE reports it as a note-off.
        heldNotes.previous = heldNotes.current;
        ++heldNotes.current;
        noteStack.push (m.getNoteNumber());
        lastNoteOnChannel = channel;
        lastNoteOnVelocity = m.getFloatVelocity();
        noteOn (channel, m.getNoteNumber(), lastNoteOnVelocity);
    }
    else if (m.isNoteOff())
    {
        heldNotes.previous = heldNotes.current--;
        if (heldNotes.previous <= 0)
            heldNotes = { 0, 1 };   // a note-off without its note-on

        // releaseVoice reads the released key from this field, not from its arguments.
        lastNoteOff = m.getNoteNumber();

        const juce::ScopedLock sl (lock);

        for (auto* voice : voices)
        {
            if (voice->getPlayingNote() < 0 || voice->getSound() == nullptr)
                continue;

            // In mono and legato the key let go need not be the one sounding, so only the channel
            // is compared and releaseVoice sorts out the note with the stack.
            const bool matches = voiceMode == SynthVoice::poly
                               ? (voice->getPlayingNote() == lastNoteOff && voice->getSound()->appliesToNote (lastNoteOff)
                                    && voice->getSound()->appliesToChannel (channel))
                               : voice->getSound()->appliesToChannel (channel);

            if (! matches)
                continue;

            // Marked even while the pedal is down: handleSustainPedal later releases just the
            // voices whose key is no longer held.
            voice->setKeyHeld (false);

            if (! sustainDown[(size_t) juce::jlimit (0, kNumMidiChannels, channel)])
                releaseVoice (*voice, true);
        }
    }
    else if (m.isController() && (m.getControllerNumber() == kAllNotesOff || m.getControllerNumber() == kAllSoundOff))
    {
        // These two controllers have to be caught before the general controller branch, which
        // would pass them to the owner.
        heldNotes = {};
        allNotesOff (channel, true);
    }
    else if (m.isPitchWheel())
    {
        handlePitchWheel (channel, m.getPitchWheelValue());
    }
    else if (m.isController())
    {
        handleController (channel, m.getControllerNumber(), m.getControllerValue());
    }
}

void MySynth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    if (! sound->appliesToNote (midiNoteNumber) || ! sound->appliesToChannel (midiChannel))
        return;

    for (auto* voice : voices)
        if (voice->getPlayingNote() == midiNoteNumber && voice->getPlayingChannel() == midiChannel)
            releaseVoice (*voice, true);

    if (auto* voice = chooseVoice (sound.get()))
        startVoice (*voice, sound.get(), midiChannel, midiNoteNumber, velocity);
}

SynthVoice* MySynth::chooseVoice (juce::SynthesiserSound* soundToPlay)
{
    // Mono and legato use just this voice, the highest one that takes notes: index 3 with four
    // voices.
    auto& last = *voices[(size_t) (activeVoices - 1)];

    if (voiceMode == SynthVoice::poly)
    {
        for (int i = activeVoices; --i >= 0;)
        {
            auto& voice = *voices[(size_t) i];
            if (voice.getPlayingNote() < 0 && voice.canPlaySound (soundToPlay))
                return &voice;
        }

        // All busy: the oldest note gives way.
        SynthVoice* oldest = nullptr;
        for (int i = 0; i < activeVoices; ++i)
        {
            auto* voice = voices[(size_t) i];
            if (voice->canPlaySound (soundToPlay)
                 && (oldest == nullptr || voice->getNoteStartNumber() < oldest->getNoteStartNumber()))
                oldest = voice;
        }

        if (oldest != nullptr && oldest->isSounding())
            oldest->quickRelease();

        return oldest;
    }

    // Legato makes a quick release only for the first key; with 2 or more held the voice carries
    // on.
    const bool retrigger = voiceMode == SynthVoice::mono || heldNotes.current <= 1;

    if (last.getPlayingNote() >= 0 && retrigger && last.isSounding())
        last.quickRelease();

    return &last;
}

void MySynth::startVoice (SynthVoice& voice, juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNote, float velocity)
{
    // The first key makes current and previous 1 and 0, so it starts normally; a second makes them
    // 2 and 1, a legato start. Going back from two keys to one gives 1 and 2, which is legato as
    // well.
    const bool legato = voiceMode == SynthVoice::legato && voice.getSound() != nullptr
                         && heldNotes.current > 0 && heldNotes.previous > 0;

    voice.beginNote (midiNote, soundToPlay, legato, velocity);
    voice.setPlaying (midiNote, midiChannel, soundToPlay, ++noteStartCounter);
}

// Ends the voice's note or, in mono and legato, moves the voice to another held key. With 60 held
// and then 64 pressed, letting go of 60 only takes it off the stack; letting go of 64 brings 60
// back.
void MySynth::releaseVoice (SynthVoice& voice, bool allowTailOff)
{
    const int n = lastNoteOff;

    if (voiceMode == SynthVoice::poly)
    {
        if (noteStack.front() == n)
            noteStack.popFront();
        else
            noteStack.removeAll (n);

        voice.endNote (allowTailOff, false);
        return;
    }

    if (heldNotes.current <= 0)
    {
        voice.endNote (allowTailOff, false);
        return;
    }

    if (noteStack.front() != n)
    {
        noteStack.removeAll (n);   // a key below the newest: the voice plays on
        return;
    }

    noteStack.popFront();
    const int next = noteStack.front();

    if (next < 0)
    {
        voice.endNote (allowTailOff, false);
        return;
    }

    // The note held before comes back: mono restarts it after a quick
    // release, legato moves there without new attacks.
    if (voiceMode == SynthVoice::mono)
    {
        if (voice.isSounding())
            voice.quickRelease();
    }
    else
    {
        voice.endNote (allowTailOff, true);
    }

    // The returning note takes the channel and velocity of the latest note-on, since the stack is
    // given only note numbers.
    startVoice (voice, sound.get(), lastNoteOnChannel, next, lastNoteOnVelocity);
}

void MySynth::allNotesOff (int midiChannel, bool allowTailOff)
{
    // The count is cleared for a single channel as well, like the pedals below; midiChannel limits
    // only which voices end.
    heldNotes.current = 0;

    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (midiChannel <= 0 || voice->getPlayingChannel() == midiChannel)
            if (voice->isSounding())
                voice->endNote (allowTailOff, false);

    sustainDown.reset();
}

void MySynth::handlePitchWheel (int midiChannel, int wheelValue)
{
    juce::ignoreUnused (midiChannel);
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        voice->pitchWheelMoved (wheelValue);

    owner.showControllerValue (pitchWheelSliderName, wheelValue);
}

void MySynth::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    if (controllerNumber == kSustainPedal)
    {
        handleSustainPedal (midiChannel, controllerValue >= kPedalDownFrom);
        return;
    }

    const juce::ScopedLock sl (lock);
    applyController (controllerNumber, controllerValue);

    if (controllerNumber == kModWheel)
        for (auto* voice : voices)
            voice->controllerMoved (kModWheel, controllerValue);
}

void MySynth::applyController (int controllerNumber, int value)
{
    if (controllerNumber != kModWheel)
    {
        owner.handleMidiController (controllerNumber, value);
        return;
    }

    // Stored before use: applyModWheelToGlobalLfo reads the field, and a later change of amount or
    // destination works from this last position.
    lastModWheelValue = value;
    applyModWheelToGlobalLfo();
    owner.showControllerValue (modWheelSliderName, value);
}

void MySynth::handleSustainPedal (int midiChannel, bool isDown)
{
    // Channels 1 to 16 index the set directly, which is why it has 17 bits.
    const auto channel = (size_t) juce::jlimit (0, kNumMidiChannels, midiChannel);
    const juce::ScopedLock sl (lock);

    if (isDown)
    {
        sustainDown.set (channel);
        return;
    }

    // Pedal up ends only the notes whose keys are already up; keys still pressed play on. Unlike a
    // note-off, this passes allowTailOff as false.
    for (auto* voice : voices)
        if (voice->getPlayingNote() >= 0 && voice->getPlayingChannel() == midiChannel && ! voice->isKeyHeld())
            releaseVoice (*voice, false);

    sustainDown.reset (channel);
}

void MySynth::allSoundOff()
{
    // Only the voices fade; the held-key count and the note stack stay as they are.
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (voice->isSounding())
            voice->quickRelease();
}

void MySynth::resetHeldNoteCount()
{
    const juce::ScopedLock sl (lock);
    heldNotes = {};
}

void MySynth::setCurrentPlaybackSampleRate (double newRate)
{
    const double rate = getUsableSampleRate (newRate);

    // An unchanged rate leaves playing notes alone. A new one ends them first, so that no note
    // crosses the change.
    if (rate != currentRate)
    {
        const juce::ScopedLock sl (lock);

        allNotesOff (0, false);   // channel 0: every channel

        currentRate = rate;
        juce::Synthesiser::setCurrentPlaybackSampleRate (rate);   // also every voice
    }

    effects.prepare (currentRate);
    globalLfo.setSampleRate (currentRate);
}

//==============================================================================
bool MySynth::isAnyVoiceSounding() const noexcept
{
    return std::any_of (voices.begin(), voices.end(), [] (const SynthVoice* v) { return v->isSounding(); });
}

int MySynth::countSoundingVoices() const noexcept
{
    return (int) std::count_if (voices.begin(), voices.end(), [] (const SynthVoice* v) { return v->isSounding(); });
}

void MySynth::restartAllLfos() noexcept
{
    globalLfo.resetPhase();

    for (auto* voice : voices)
        voice->restartLfoPhase();
}

void MySynth::renderSubBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // The mix buffers hold kMaxSubBlock samples and jassert checks only in debug builds, so the
    // caller must split longer blocks.
    jassert (numSamples <= kMaxSubBlock);

    // The processor's copy of the DSP loops, chosen once for the whole call.
    const DspCopy copy = chosenDspCopy();

    std::fill (mixLeft, mixLeft + numSamples, 0.0f);
    std::fill (mixRight, mixRight + numSamples, 0.0f);

    // While the LFO is not rendered its phase still moves on, so its cycle keeps time until it is
    // switched on again.
    if (globalLfoRuns)
        globalLfo.render (globalLfoBuffer, numSamples, copy);
    else
        globalLfo.advance (numSamples);

    // The voices, last first: their sources, then all their filters side by
    // side, then each voice's amplitude and pan into the mix.
    static_assert (kMaxVoices <= SynthFilter::kMaxChains, "every voice's filter in one pass");
    std::array<SynthFilter::Chain, kMaxVoices> chains;
    std::array<bool, kMaxVoices> rendered {};
    int numChains = 0;

    // All six voices are asked, so one above a lowered count can finish its note. chains is packed
    // without gaps while rendered keeps the voice index: if just voices 5 and 2 render, they take
    // chains 0 and 1.
    for (int i = kMaxVoices; --i >= 0;)
        if ((rendered[(size_t) i] = voices[(size_t) i]->renderSources (numSamples, copy)))
            chains[(size_t) numChains++] = voices[(size_t) i]->getFilterChain();

    SynthFilter::processChains (chains.data(), numChains, numSamples, copy);

    for (int i = kMaxVoices; --i >= 0;)
        if (rendered[(size_t) i])
            voices[(size_t) i]->finishRender (mixLeft, mixRight, numSamples);

    effects.process (mixLeft, mixRight, numSamples, countSoundingVoices(), globalLfoBuffer, output, startSample, copy);
}

} // namespace tonequill
