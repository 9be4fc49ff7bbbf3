// The response sounds (the program's own MP3 files, as the build makes them)
// through the screen's response player, and the example sequence chosen for
// a step, in the first pass, in the retry pass and on Try Again.

#include "ChallengeTestSupport.h"
#include "app/settings/ProgramValues.h"

namespace tonequill::test
{
namespace
{

// Runs the screen's response player on copies of the real sounds, so a test may delete or
// overwrite them. The three examples have tempos of their own, 100, 110 and 120, which tell which
// file the engine took.
class ResponseTest : public ChallengeTest
{
public:
    void SetUp() override
    {
        ChallengeTest::SetUp();

        const juce::File built (TONEQUILL_CONTENT_DIR "/Tonequill/Audio");
        const juce::File audio (audioFolder);
        ASSERT_TRUE (audio.createDirectory());

        for (const auto* name : { "Response0Stars.mp3", "Response1Star.mp3", "Response2Stars.mp3", "Response3Stars.mp3" })
            ASSERT_TRUE (built.getChildFile (name).copyFileTo (audio.getChildFile (name))) << name;

        writeIndex ("<c sameNames=\"1\"><locks cutoff=\"1\"/><presets p0=\"A\" p1=\"B\" p2=\"C\"/></c>");
        writeMidi ("A", 100.0);
        writeMidi ("B", 110.0);
        writeMidi ("C", 120.0);
        shell.mixer.prepareToPlay (512, 44100.0);   // as a running device has it
        ASSERT_TRUE (makeScreen());
        playInFileOrder();
        boxes.clear();
    }

    // Gives -1 when nothing is loaded, while lengthOf gives -2 for a file it cannot read. The two
    // failures differ, so they can never compare as equal and pass a test.
    juce::int64 loadedLength()
    {
        return screen->responsePlayer->getReaderSource() != nullptr ? screen->responsePlayer->getReaderSource()->getTotalLength() : -1;
    }

    static juce::int64 lengthOf (const char* name)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        // The name is appended as plain text, so audioFolder has to end with a separator.
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (audioFolder + name)));
        return reader != nullptr ? reader->lengthInSamples : -2;
    }
};

TEST_F (ResponseTest, EachStarCountPlaysItsOwnResponseFromTheStart)
{
    screen->playResponse (3);
    EXPECT_TRUE (screen->responsePlayer->isPlaying());
    EXPECT_EQ (loadedLength(), lengthOf ("Response3Stars.mp3"));

    // As if each had played on for a while: the next one starts from 0, the
    // same response too.
    for (const auto stars : { 3, -1 })
    {
        // Moves half a second in, and the check below makes sure it really moved; otherwise a
        // position of 0 afterwards would prove nothing. The second round passes -1, which must
        // play the response for no stars.
        screen->responsePlayer->setPosition (0.5);
        ASSERT_GT (screen->responsePlayer->getNextReadPosition(), 0);
        screen->playResponse (stars);

        EXPECT_TRUE (screen->responsePlayer->isPlaying());
        EXPECT_EQ (screen->responsePlayer->getNextReadPosition(), 0);
    }

    EXPECT_EQ (loadedLength(), lengthOf ("Response0Stars.mp3"));
    EXPECT_TRUE (boxes.empty());
}

TEST_F (ResponseTest, TheGainIsTheUsersResponseVolumeAsTheUserFileReadsIt)
{
    // A missing or unreadable value gives 0.6, and so does 5, which is too large. A negative value
    // gives silence, not the default.
    const std::pair<const char*, float> volumes[] {
        { nullptr, 0.6f }, { "0", 0.0f }, { "0.3", 0.3f }, { "5", 0.6f }, { "-1", 0.0f }, { "loud", 0.6f },
    };

    for (const auto& [text, gain] : volumes)
    {
        SCOPED_TRACE (text != nullptr ? text : "missing");

        if (text == nullptr)
            shell.profile.props->removeAttribute ("responseVolume");
        else
            shell.profile.props->setAttribute ("responseVolume", text);

        screen->playResponse (2);
        EXPECT_NE (screen->responsePlayer->getReaderSource(), nullptr);    // loaded even when silent
        EXPECT_FLOAT_EQ (screen->responsePlayer->getGain(), gain);
    }
}

// Both cases leave the player without a source, but only the missing file raises a box.
TEST_F (ResponseTest, AMissingResponseIsToldAnUnreadableOneIsSilent)
{
    juce::File (audioFolder + "Response1Star.mp3").deleteFile();
    screen->playResponse (1);

    EXPECT_EQ (boxTitles(), juce::StringArray ({ "The audio response file is missing" }));
    EXPECT_EQ (screen->responsePlayer->getReaderSource(), nullptr);
    EXPECT_FALSE (screen->responsePlayer->isPlaying());

    boxes.clear();
    ASSERT_TRUE (juce::File (audioFolder + "Response2Stars.mp3").replaceWithText ("not a sound at all"));
    screen->playResponse (2);

    EXPECT_TRUE (boxes.empty());
    EXPECT_EQ (screen->responsePlayer->getReaderSource(), nullptr);
    EXPECT_FALSE (screen->responsePlayer->isPlaying());
}

//==============================================================================
struct SequenceCase
{
    const char* name;
    int presetIndex;
    bool retrying;
    juce::Array<int> retries;
    bool forceFirstPass;
    double tempo;           // of the file the engine took
};

// Positions equal patch numbers here. In the second row the first retry, 2, gives "C" at 120
// although presetIndex is past the end. In the third, the forced first pass takes position 2,
// again "C", and not the waiting retry 0, which would give 100.
const SequenceCase kSequences[] {
    { "FirstPass", 1, false, {}, false, 110.0 },
    { "RetryPassTakesTheRetriedPatch", 3, true, { 2, 0 }, false, 120.0 },
    { "TryAgainTakesTheFirstPassPatch", 2, true, { 0 }, true, 120.0 },
    { "ForcedFirstPassEvenWhileRetrying", 0, true, { 2 }, true, 100.0 },
};

TEST_F (ResponseTest, TheExampleOfTheStepsPatch)
{
    for (const auto& row : kSequences)
    {
        SCOPED_TRACE (row.name);
        // No fixture file has this tempo, so a load that did nothing cannot pass as the right one.
        engine().getPlayback().setTempo (60.0);
        screen->progress.presetIndex = row.presetIndex;
        screen->progress.isRetrying = row.retrying;
        screen->progress.retries = row.retries;

        screen->loadMidiSequence (row.forceFirstPass);

        // A MIDI file stores whole microseconds per quarter note. 110 would need 545454.5, so it
        // comes back slightly off, while 100 and 120 are exact.
        EXPECT_NEAR (engine().getPlayback().getTempo(), row.tempo, 0.01);
        EXPECT_TRUE (engine().playbackAllowed.load());
    }

    EXPECT_TRUE (boxes.empty());
}

TEST_F (ResponseTest, RetryingWithNothingLeftLoadsNothingAndLeavesPlaybackAsItWas)
{
    engine().getPlayback().setTempo (60.0);

    // Both values are tried, to show that the flag is left alone and not merely set to one of
    // them.
    for (const auto allowed : { true, false })
    {
        engine().playbackAllowed = allowed;
        screen->progress.presetIndex = 3;
        screen->progress.isRetrying = true;
        screen->progress.retries.clear();

        screen->loadMidiSequence (false);

        EXPECT_DOUBLE_EQ (engine().getPlayback().getTempo(), 60.0);
        EXPECT_EQ (engine().playbackAllowed.load(), allowed);
    }

    EXPECT_TRUE (boxes.empty());
}

} // namespace
} // namespace tonequill::test
