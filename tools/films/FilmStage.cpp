/*
 * Runs the synth's panel and engine by hand, so that a scene can be painted into an image and
 * rendered into a buffer. The constructor builds the host, waits for its engine and prepares it to
 * be pulled. A patch is then written to engine and panel together, while notes take two separate
 * paths: for sound they become messages on exact samples, for pictures they press keys in the
 * host's keyboard state. Patch, ringing voices and pressed keys carry over from one call to the
 * next.
 */
#include "FilmStage.h"

#include <algorithm>
#include <cmath>
#include "synthpanel/PresetDocument.h"
#include "synthpanel/SynthHostComponent.h"

namespace tonequill
{

namespace
{
    constexpr int kLongestBlock = 512;     // samples the engine renders at most at once
    constexpr int kEngineWaitMilliseconds = 20000;
}

FilmStage::FilmStage (const juce::File& folder) : contentFolder (folder)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    host = std::make_unique<SynthHostComponent> (static_cast<SynthHostOwner&> (*this), true);
    // Unsigned subtraction gives the right elapsed time even when the millisecond counter wraps to
    // 0 during the wait.
    const auto started = juce::Time::getMillisecondCounter();
    while (! host->loaded.load (std::memory_order_acquire)
           && juce::Time::getMillisecondCounter() - started < (juce::uint32) kEngineWaitMilliseconds)
        juce::Thread::sleep (1);

    // The host's own construction never fails; an engine that does not come
    // in time leaves the host without a panel, which setPatch reports.
    host->createSynthPanel();
    host->setBounds (0, 0, SynthHostComponent::kWidth, SynthHostComponent::kHeight);

    if (host->engine != nullptr)
    {
        // Cuts the engine off from the on-screen keyboard, or the keys paintHost presses could
        // sound as well.
        host->engine->setKeyboardState (nullptr);
        host->engine->prepareToPlay (kLongestBlock, kSampleRate);
    }

    block.setSize (kNumChannels, kLongestBlock);
}

FilmStage::~FilmStage()
{
    // The host goes while the look-and-feel is still the default; the default is then cleared, as
    // it points at a member about to be destroyed.
    host.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::File FilmStage::getContentFile (const juce::String& relativePath) const
{
    return contentFolder.getChildFile (relativePath);
}

juce::Result FilmStage::setPatch (const juce::String& relativePath)
{
    if (host->panel == nullptr || host->presetLoader == nullptr)
        return juce::Result::fail ("the synth's engine was not built");

    const auto file = getContentFile (relativePath);
    // A path that climbs out of the content folder, such as "../Init", is refused even when the
    // file exists.
    if (! file.isAChildOf (contentFolder) || ! file.existsAsFile())
        return juce::Result::fail ("no patch at " + file.getFullPathName());

    const auto root = readPresetFile (file);
    if (root == nullptr)
        return juce::Result::fail (file.getFullPathName() + " is no preset");

    // The checks are behind us here, so a failed call leaves sound, panel and name as they were.
    // The same values go to engine and panel, which keeps sound and picture on one patch.
    std::array<float, kNumParameters> values {};
    host->panel->readPatchValues (*root, values);
    host->presetLoader->applyPatch (values);
    host->panel->userValues = values;
    patchName = file.getFileName();
    return juce::Result::ok();
}

juce::String FilmStage::getPatchName() const
{
    return patchName;
}

void FilmStage::renderSound (const NoteList& notes, juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    struct Event
    {
        int sample;
        bool starts;
        const ListedNote* note;
    };

    // Beats are taken as seconds and the list's tempo is ignored: 1.5 gives sample 66150.
    const auto toSample = [] (double seconds) { return (int) std::lround (seconds * kSampleRate); };
    std::vector<Event> events;
    for (const auto& note : notes.notes)
    {
        events.push_back ({ toSample (note.startBeat), true, &note });
        events.push_back ({ toSample (note.startBeat + note.lengthBeats), false, &note });
    }

    // A note's end before a note that starts on the same sample.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) {
        // In the other order, a pitch repeated at once would have its new note let go by the old
        // one's end.
        return a.sample < b.sample || (a.sample == b.sample && ! a.starts && b.starts);
    });

    auto* engine = host->engine.get();
    auto* synth = engine != nullptr ? engine->getSynth() : nullptr;
    size_t next = 0;

    // Each stretch starts on its events, so handing them to the synth before
    // the stretch is rendered plays them on their very sample.
    const auto playUpTo = [&] (int sample)
    {
        for (; next < events.size() && events[next].sample <= sample; ++next)
        {
            const auto& event = events[next];
            const auto message = event.starts ? juce::MidiMessage::noteOn (1, event.note->noteNumber, (juce::uint8) event.note->velocity)
                                              : juce::MidiMessage::noteOff (1, event.note->noteNumber);
            if (synth != nullptr)
            {
                const juce::ScopedLock sl (synth->getLock());
                synth->handleMidiEvent (message);
            }
        }
    };

    for (int done = 0; done < numSamples;)
    {
        playUpTo (done);
        int length = std::min (kLongestBlock, numSamples - done);
        // Stops the stretch at the next event. playUpTo has used up everything as far as done, so
        // that event lies later and length is at least 1. For a lone note ending at sample 66150,
        // 129 blocks of 512 reach 66048 and the next is 102 long.
        if (next < events.size())
            length = std::min (length, events[next].sample - done);

        juce::AudioSourceChannelInfo info (&block, 0, length);
        if (engine != nullptr)
            engine->getNextAudioBlock (info);
        else
            block.clear();

        // Overwrites the buffer rather than mixing into it. A mono buffer gets the first channel
        // only, and channels beyond the second repeat the second.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom (c, startSample + done, block, std::min (c, kNumChannels - 1), 0, length);
        done += length;
    }

    // Notes that end with the stretch are let go at its end.
    playUpTo (numSamples);
}

juce::Image FilmStage::paintHost (const std::vector<int>& heldNotes)
{
    auto& keys = host->keyboardState;
    // Sends only the changes, compared with the keys left down by the call before; a held number
    // outside 0 to 127 is ignored.
    for (int note = 0; note < 128; ++note)
    {
        const bool held = std::find (heldNotes.begin(), heldNotes.end(), note) != heldNotes.end();
        if (held != keys.isNoteOn (1, note))
        {
            if (held)
                keys.noteOn (1, note, 1.0f);
            else
                keys.noteOff (1, note, 0.0f);
        }
    }

    juce::Image image (juce::Image::ARGB, host->getWidth(), host->getHeight(), true);
    juce::Graphics g (image);
    host->paintEntireComponent (g, true);
    return image;
}

juce::Rectangle<int> FilmStage::findHostPlace (const juce::String& name) const
{
    juce::Component* component = nullptr;
    if (name == "panel")
        component = host->panel.get();
    else if (name == "keyboard")
        component = host->controller->keyboard.get();
    else if (name == "pbSlider")
        component = host->controller->pbSlider.get();
    else if (name == "mwSlider")
        component = host->controller->mwSlider.get();
    else if (host->panel != nullptr)
        component = host->panel->findPanelChild (name);

    if (component == nullptr || ! component->isVisible())
        return {};

    // Local bounds start at 0, 0; this moves them into the host's coordinates, which are also
    // those of paintHost's image.
    return host->getLocalArea (component, component->getLocalBounds());
}

} // namespace tonequill
