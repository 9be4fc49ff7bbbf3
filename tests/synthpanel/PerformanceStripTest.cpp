// The performance strip of a synth host: the wheels acting on the voices and
// springing back, wheel positions from MIDI shown without a message posted
// from the audio thread, the digit keys choosing the octave, the note keys
// consumed, and the keys' velocity colours and mouse velocity.

#include <thread>
#include "AllocationCounter.h"
#include "HostTestSupport.h"
#include "SynthTestRig.h"
#include "../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

// Puts a host through what a player does to its performance strip: made-up mouse events, key
// presses and MIDI go in, and the tests read back slider values, key colours, the octave and the
// bend of the voices. SetUp makes the host and applies a plain patch, which the tests take as
// their starting state. Wheel moves made on the audio thread reach the sliders only once pump()
// has given the message thread its turn, so the tests look both before and after it. Clicks and
// outside notes meet in the host's keyboard state, where a listener can record both.
class StripTest : public HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        makeHost();
        host->presetLoader->applyPatch (plainPatch());
    }

    ControllerComponent& strip() { return *host->controller; }
    MyKeyboardComponent& keyboard() { return *host->controller->keyboard; }

    // Looks at the whole voice pool and not only at sounding voices, because the wheel test plays
    // no note; one voice off centre is enough.
    bool anyVoiceBent()
    {
        for (int i = 0; i < MySynth::kMaxVoices; ++i)
            if (synth().getSynthVoice (i).isPitchWheelOffCentre())
                return true;

        return false;
    }
};

/** Every note-on the state sends, with its velocity. */
struct NoteOnRecorder : juce::MidiKeyboardState::Listener
{
    // Pairs of note number and velocity in order of arrival; the channel is dropped.
    std::vector<std::pair<int, float>> notes;
    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity) override { notes.emplace_back (note, velocity); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
};

//==============================================================================
TEST_F (StripTest, ThePitchWheelBendsTheVoicesAndSpringsBackWhenReleased)
{
    auto& wheel = *strip().pbSlider;
    // The range is that of a 14-bit MIDI pitch wheel: 0 to 16383, at rest on 8192.
    EXPECT_EQ (wheel.getValue(), 8192.0);
    EXPECT_EQ (wheel.getMinimum(), 0.0);
    EXPECT_EQ (wheel.getMaximum(), 16383.0);

    const juce::Point<float> middle (8.0f, 23.0f);
    wheel.mouseDown (makeMouseEvent (wheel, middle));
    // Screen y grows downwards, so -40 is a drag up and has to raise the value above 8192.
    wheel.mouseDrag (makeMouseEvent (wheel, middle.translated (0.0f, -40.0f), juce::ModifierKeys::leftButtonModifier, middle, true));
    EXPECT_GT (wheel.getValue(), 8192.0);
    EXPECT_TRUE (anyVoiceBent());

    // The release happens at the dragged position, so the return to 8192 comes from the wheel
    // itself and not from where the mouse was let go.
    wheel.mouseUp (makeMouseEvent (wheel, middle.translated (0.0f, -40.0f), {}, middle, true));
    pump();
    EXPECT_EQ (wheel.getValue(), 8192.0);
    EXPECT_FALSE (anyVoiceBent());

    // Only the modulation wheel has a double-click value.
    double returnValue = -1.0;
    EXPECT_TRUE (strip().mwSlider->isDoubleClickReturnEnabled());
    returnValue = strip().mwSlider->getDoubleClickReturnValue();
    EXPECT_EQ (returnValue, 0.0);
    EXPECT_FALSE (wheel.isDoubleClickReturnEnabled());
}

TEST_F (StripTest, WheelPositionsFromTheAudioThreadArriveWithNothingPosted)
{
    // Starts at 1, so the check for 0 can pass only if the thread ran through and stored its own
    // count.
    std::size_t allocations = 1;

    std::thread audio ([&]
    {
        // Taken before the counter exists, so the count covers the two events and not the locking.
        const juce::ScopedLock sl (synth().getLock());
        const ScopedAllocationCount count;
        synth().handleMidiEvent (juce::MidiMessage::pitchWheel (1, 1000));
        synth().handleMidiEvent (juce::MidiMessage::controllerEvent (1, 1, 64));
        allocations = count.getCount();
    });
    // After the join the count and the sliders can be read without a race.
    audio.join();

    EXPECT_EQ (allocations, 0u);
    // A slider that had asked for an asynchronous update would still have it pending here, since
    // no messages have been dispatched since.
    EXPECT_FALSE (strip().pbSlider->isUpdatePending());
    EXPECT_FALSE (strip().mwSlider->isUpdatePending());
    EXPECT_EQ (strip().pbSlider->getValue(), 8192.0);   // not yet: the message thread's turn

    pump (80);
    EXPECT_EQ (strip().pbSlider->getValue(), 1000.0);
    EXPECT_EQ (strip().mwSlider->getValue(), 64.0);

    // Shown without being sent back: playback's end still recentres both.
    host->resetWheels();
    pump();
    // The rest positions differ: the pitch wheel goes to its centre, the modulation wheel to 0.
    EXPECT_EQ (strip().pbSlider->getValue(), 8192.0);
    EXPECT_EQ (strip().mwSlider->getValue(), 0.0);
}

//==============================================================================
TEST_F (StripTest, DigitKeysChooseTheOctaveWithoutModifiers)
{
    using M = juce::ModifierKeys;

    // The octave is the one expected after the key. A refused key keeps the octave of the row
    // before it, so the order of the rows matters: '0' expects 9 because '9' came just before.
    struct Case { juce::KeyPress key; bool used; int octave; };
    const Case cases[] {
        { juce::KeyPress ('3'), true, 3 },
        { juce::KeyPress ('3', M::shiftModifier, '#'), false, 3 },
        { juce::KeyPress ('5', M::ctrlModifier, 0), false, 3 },
        { juce::KeyPress ('9'), true, 9 },
        { juce::KeyPress ('0'), false, 9 },
        { juce::KeyPress ('a', {}, 'a'), false, 9 },
        { juce::KeyPress ('1'), true, 1 },
    };

    for (const auto& c : cases)
    {
        host->keyboardState.noteOn (1, 64, 0.8f);
        EXPECT_EQ (strip().keyPressed (c.key), c.used) << c.key.getTextDescription();
        EXPECT_EQ (keyboard().getKeyMappingOctave(), c.octave) << c.key.getTextDescription();
        EXPECT_EQ (host->keyboardState.isNoteOn (1, 64), ! c.used) << "held notes end with an octave change";
        // Channel 0 means all channels. A refused key leaves the note held, and the next row has
        // to start with a fresh one.
        host->keyboardState.allNotesOff (0);
    }

    strip().keyPressed (juce::KeyPress ('3'));
    // The 'a' key plays the first note of the octave, octave times 12: 3 gives 36 and 9 gives 108.
    EXPECT_EQ (keyboard().getNoteForKey ('a'), 36);
    strip().keyPressed (juce::KeyPress ('9'));
    EXPECT_EQ (keyboard().getNoteForKey ('a'), 108);
}

TEST_F (StripTest, TheKeyboardConsumesItsNoteKeysInEitherCase)
{
    struct Case { juce::juce_wchar character; bool consumed; };
    // An unconsumed key goes on to the parent component, which matters for '1': the strip takes
    // the digits as octave keys.
    for (auto c : { Case { 'a', true }, Case { 'A', true }, Case { ';', true }, Case { 'P', true },
                    Case { 'q', false }, Case { '1', false }, Case { ' ', false } })
        EXPECT_EQ (keyboard().keyPressed (juce::KeyPress (c.character, {}, c.character)), c.consumed)
            << juce::String::charToString (c.character);
}

TEST_F (StripTest, PressedKeysShowTheirVelocityWhileVelocityHasADestination)
{
    // While colouring is off this one colour holds for every key, pressed or not. Note 60 is up
    // here; the loop at the end finds the same colour with the four notes still on.
    EXPECT_EQ (keyboard().getKeyColour (60).getARGB(), 0xff6f6fffu);

    // The panel switches the colouring with its velocity destination.
    host->panel->getComboBox (Param::velDest)->setSelectedId (3, juce::sendNotificationSync);
    ASSERT_TRUE (keyboard().isVelocityColouring());

    struct Case { int note; float velocity; juce::uint32 colour; };
    // Blue stays at ff while red and green are 255 * (1 - velocity): 1.0 gives 00, 0.5 gives
    // 127.5, cut to 7f, and 0.0 gives ff, which is white.
    const Case cases[] { { 60, 1.0f, 0xff0000ff }, { 62, 0.5f, 0xff7f7fff }, { 64, 0.0f, 0xffffffff },
                         { 120, 1.0f, 0xff0000ff } };

    // From another thread, as MIDI input reaches the state on the audio thread.
    std::thread midi ([&] {
        for (const auto& c : cases)
            host->keyboardState.noteOn (1, c.note, c.velocity);
    });
    // The colours are read straight after the join with no pump(), so they must not depend on a
    // message being delivered.
    midi.join();

    for (const auto& c : cases)
        EXPECT_EQ (keyboard().getKeyColour (c.note).getARGB(), c.colour) << c.note;

    host->panel->getComboBox (Param::velDest)->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (keyboard().isVelocityColouring());

    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (keyboard().getKeyColour (note).getARGB(), 0xff6f6fffu) << note;
}

TEST_F (StripTest, ClicksTakeTheVelocityOfTheLastNoteOnOnceThereIsOne)
{
    // Only a keyboard in a window finds the key under a click.
    host->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    NoteOnRecorder recorder;
    host->keyboardState.addListener (&recorder);

    auto& keys = keyboard();
    // x stays the same, so only the height on the key changes between clicks. The release ends
    // each note before the next click.
    const auto click = [&keys] (float y) {
        keys.mouseDown (makeMouseEvent (keys, { 20.0f, y }));
        keys.mouseUp (makeMouseEvent (keys, { 20.0f, y }));
    };

    click (12.0f);                                  // from the click position: high on the key is soft
    host->keyboardState.noteOn (1, 80, 0.3f);       // a note from elsewhere
    host->keyboardState.noteOff (1, 80, 0.0f);
    click (60.0f);
    click (6.0f);

    // Removed before the first ASSERT, which can leave the test early while the state would still
    // point to the local recorder.
    host->keyboardState.removeListener (&recorder);
    host->removeFromDesktop();

    // The order is first click, outside note, then two clicks. The last two land at very different
    // heights, 60 and 6, yet both must have 0.3, so position no longer counts.
    ASSERT_EQ (recorder.notes.size(), 4u);
    EXPECT_LT (recorder.notes[0].second, 0.5f);
    EXPECT_FLOAT_EQ (recorder.notes[2].second, 0.3f);
    EXPECT_FLOAT_EQ (recorder.notes[3].second, 0.3f);
}

TEST_F (StripTest, TheHostRendered)
{
    // One white key (60) and one black key (63) are held, so the picture shows both kinds pressed.
    host->keyboardState.noteOn (1, 60, 0.8f);
    host->keyboardState.noteOn (1, 63, 0.8f);
    pump (100);

    const auto image = render (*host);
    saveScreenshot (image, "synthHost");
    EXPECT_EQ (image.getWidth(), 645);
    EXPECT_EQ (image.getHeight(), 454);

    // The keyboard's frame and a white key's face, below the panel.
    EXPECT_EQ (image.getPixelAt (94, 375 + 40).getARGB(), 0xff001e1eu);
    EXPECT_GT (image.getPixelAt (300, 375 + 70).getBrightness(), 0.9f);
}

} // namespace
} // namespace tonequill::test
