// The screen's own parts that need no device: its pictures at their sizes,
// the play-button host, and the Lesson screen found among its parents.

#include "ChallengeTestSupport.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill::test
{
namespace
{

// Checks the embedded pictures, then drives a real ChallengeComponent through its play button,
// lesson lookup, loop and metronome switches and automatic playback. The picture tests use no
// fixture. The screen tests share one that writes a challenge of a single patch and loads it, so
// their bodies start from a ready screen. Clicks and loads are followed by pump, which runs the
// message loop so that queued work is done before the engine or profile is read.
struct Picture
{
    const char* name;
    int width, height;
};

const Picture kPictures[] {
    { "challengeResetImage", 57, 32 }, { "challengeResetPressedImage", 57, 32 },
    { "challengeTryAgainImage", 85, 44 }, { "challengeTryAgainPressedImage", 85, 44 },
    { "challengeStartImage", 85, 44 }, { "challengeStartPressedImage", 85, 44 },
    { "challengeNextImage", 85, 44 }, { "challengeNextPressedImage", 85, 44 },
    { "challengeSubmitImage", 85, 44 }, { "challengeSubmitPressedImage", 85, 44 },
    { "challengeFinishImage", 85, 44 }, { "challengeFinishPressedImage", 85, 44 },
    { "myPatchOffImage", 85, 45 }, { "myPatchOffPressedImage", 85, 45 },
    { "myPatchOnImage", 85, 45 }, { "myPatchOnPressedImage", 85, 45 },
    { "hiddenPatchOffImage", 85, 45 }, { "hiddenPatchOffPressedImage", 85, 45 },
    { "hiddenPatchOnImage", 85, 45 }, { "hiddenPatchOnPressedImage", 85, 45 },
    { "challengeHintImage", 57, 33 }, { "challengeHintPressedImage", 57, 30 },
    { "challengeFavImage", 57, 33 }, { "challengeFavPressedImage", 57, 30 },
    { "hiddenStampImage", 311, 206 }, { "coverScrewImage", 8, 9 },
};

static_assert (std::size (kPictures) == 24 + 2, "the 24 button pictures, the stamp and the screw");

TEST (ChallengePictures, EveryPictureIsCarriedAtItsSize)
{
    for (const auto& picture : kPictures)
    {
        SCOPED_TRACE (picture.name);
        const auto image = EmbeddedPictures::get (picture.name);
        // Fatal, so the first picture that fails to load ends the test and the rows after it go
        // unchecked.
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
    }
}

TEST (ChallengePictures, TheLampsOfThePatchSwitchesDiffer)
{
    // Off and on differ only in the lamp: grey, then green.
    const auto off = EmbeddedPictures::get ("myPatchOffImage");
    const auto on = EmbeddedPictures::get ("myPatchOnImage");
    // A point inside the lamp; (60, 5) below lies outside it, where both pictures must match
    // exactly.
    const auto lamp = juce::Point<int> (12, 22);

    EXPECT_LT (on.getPixelAt (lamp.x, lamp.y).getRed(), on.getPixelAt (lamp.x, lamp.y).getGreen());
    // Grey means near-equal channels, here within 8 of 255 levels.
    EXPECT_NEAR (off.getPixelAt (lamp.x, lamp.y).getRed(), off.getPixelAt (lamp.x, lamp.y).getGreen(), 8);
    EXPECT_EQ (off.getPixelAt (60, 5), on.getPixelAt (60, 5));
}

//==============================================================================
class ChallengeScreenTest : public ChallengeTest
{
public:
    void SetUp() override
    {
        ChallengeTest::SetUp();
        // The index names one patch, "A", so its sequence and hidden patch must be on disk before
        // makeScreen loads the challenge.
        writeIndex ("<c sameNames=\"1\"><locks cutoff=\"1\"/><presets p0=\"A\"/></c>");
        writeMidi ("A", 120.0);
        writeHiddenPatch ("A", plainPatch());
        ASSERT_TRUE (makeScreen());
    }
};

TEST_F (ChallengeScreenTest, TheEnginesPlayButtonCallsReachThePlayButton)
{
    PlayButtonHost& host = *screen;
    ASSERT_EQ (screen->synthHost->playButtonHost, &host);

    // The two setters get opposite values, which shows that the flag picks the picture: 1 gives
    // the stop image despite setPlaying (false), and 0 gives the play image despite setPlaying
    // (true).
    host.setPlayButtonFlag (1);
    host.setPlaying (false);
    EXPECT_TRUE (screen->playButton->playButtonFlag);
    EXPECT_TRUE (screen->playButton->getNormalImage() == screen->playButton->stopImage);

    host.setPlaying (true);
    host.setPlayButtonFlag (0);
    EXPECT_FALSE (screen->playButton->playButtonFlag);
    EXPECT_TRUE (screen->playButton->getNormalImage() == screen->playButton->playImage);
}

TEST_F (ChallengeScreenTest, TheLessonScreenIsTheNearestParentThatServesTheChallenge)
{
    EXPECT_EQ (findLessonHost (*screen), nullptr);

    RecordingLessonHost lesson;
    juce::Component between;
    // A plain component in between, so the search has to go past the direct parent.
    lesson.addAndMakeVisible (between);
    between.addAndMakeVisible (*screen);
    EXPECT_EQ (findLessonHost (*screen), &lesson);

    // The fixture destroys the screen in TearDown, after these local parents are gone, so it is
    // detached while both still exist.
    between.removeChildComponent (screen.get());
}

TEST_F (ChallengeScreenTest, TheLoopSwitchIsTheUsersAndTheEnginesMetronomeTheScreens)
{
    screen->LoopButton->triggerClick();
    // triggerClick only posts a message; the switch changes nothing until the loop runs.
    pump();
    EXPECT_TRUE (engine().loop.load());
    EXPECT_EQ (shell.profile.props->getStringAttribute ("isLoopEnabled"), "true");

    screen->LoopButton->triggerClick();
    screen->metroButton->triggerClick();
    pump();
    EXPECT_FALSE (engine().loop.load());
    EXPECT_EQ (shell.profile.props->getStringAttribute ("isLoopEnabled"), "false");
    EXPECT_TRUE (engine().metronomeOn.load());
}

TEST_F (ChallengeScreenTest, ALoadedPatchStartsItsExampleUnlessTheUserSaidNot)
{
    // The empty string stands for a profile without the attribute, which must count as on.
    for (const auto* autoPlay : { "true", "false", "" })
    {
        SCOPED_TRACE (autoPlay);

        if (juce::String (autoPlay).isEmpty())
            shell.profile.props->removeAttribute ("autoPlayEnabled");
        else
            shell.profile.props->setAttribute ("autoPlayEnabled", autoPlay);

        // Each round has to start stopped, or playback left from the "true" round would still be
        // running in the "false" one.
        if (engine().playing.load())
            engine().togglePlayback (true, true);

        screen->loadPatch (false);
        // Longer than the default 40 ms, so that the automatic start has time to happen before the
        // engine is read.
        pump (300);
        EXPECT_EQ (engine().playing.load(), juce::String (autoPlay) != "false");
        // Holds in all three rounds: the timer is not left running, whether or not the example
        // started.
        EXPECT_FALSE (screen->isTimerRunning (ChallengeComponent::kAutoPlayTimer));
    }
}

TEST_F (ChallengeScreenTest, AUserWhoLoopsHasTheLoopOnFromTheStart)
{
    shell.profile.props->setAttribute ("isLoopEnabled", "true");
    // SetUp built its screen before the attribute was set, so a second one is needed to read it at
    // start-up. The first is destroyed only after the new one is constructed.
    ASSERT_TRUE (makeScreen());
    EXPECT_TRUE (screen->LoopButton->getToggleState());
    EXPECT_TRUE (engine().loop.load());
}

} // namespace
} // namespace tonequill::test
