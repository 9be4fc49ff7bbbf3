// A demo challenge lesson played from START to FINISH on a real output
// device (the dummy JACK server), in a window, through clicks as the
// window's peer gets them from the system: the example and the responses
// reach the device, each patch is submitted at its hidden values, and the
// lesson ends with three stars. Screenshots after a grading go to
// screenshots/ in the test's working folder.

#include "../screen/ChallengeFlowSupport.h"
#include "ListeningPlayer.h"
#include "app/settings/ProgramValues.h"
#include "../../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

const juce::File kBuiltContent (TONEQUILL_CONTENT_DIR "/Tonequill");
constexpr const char* kFilterLesson = "01 Meet the Synth/02 Opening the Filter/";

class ChallengeFlowDeviceTest : public FlowTest
{
public:
    ListeningPlayer listener;

    void SetUp() override
    {
        FlowTest::SetUp();
        ASSERT_TRUE (kBuiltContent.copyDirectoryTo (juce::File (contentFolder)));
        shell.profile.lessonFolder = kFilterLesson;
        shell.profile.props->setAttribute ("autoPlayEnabled", "false");    // PLAY is clicked instead

        auto& manager = shell.deviceManager;
        manager.setCurrentAudioDeviceType ("JACK", true);
        const auto error = manager.initialise (0, 2, nullptr, true);
        ASSERT_TRUE (error.isEmpty()) << error;
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";
        listener.player.setSource (&shell.mixer);
        manager.addAudioCallback (&listener);
    }

    void TearDown() override
    {
        if (lesson.isOnDesktop())
            lesson.removeFromDesktop();

        if (screen != nullptr)
            lesson.removeChildComponent (screen.get());

        screen.reset();
        shell.deviceManager.removeAudioCallback (&listener);
        listener.player.setSource (nullptr);
        shell.deviceManager.closeAudioDevice();
        FlowTest::TearDown();
    }

    /** The demo lesson's challenge in a window, as the Lesson screen shows it. */
    void showLesson()
    {
        ASSERT_TRUE (makeScreen());
        lesson.setSize (645, 527);
        lesson.addAndMakeVisible (*screen);
        screen->setBounds (lesson.getLocalBounds());
        lesson.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        lesson.setVisible (true);
        pump (100);
    }

    /** A press and a release at the centre of a child of the screen. */
    void clickOn (juce::Component& target)
    {
        auto* peer = lesson.getPeer();
        const auto centre = lesson.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
        pump (40);
    }

    template <typename Condition>
    static bool pumpUntil (Condition condition, int milliseconds = 3000)
    {
        for (int waited = 0; waited < milliseconds && ! condition(); waited += 20)
            pump (20);

        return condition();
    }

    /** Clicks Next and waits until its step has run. */
    bool clickNextAndWait()
    {
        clickOn (*screen->nextButton);
        return pumpUntil ([this] { return screen->acceptsInput; });
    }

    /** The cutoff the hidden patch of this step holds, as the loader reads it. */
    float hiddenCutoff() const
    {
        const auto patch = readPresetFile (screen->currentPatchFile);
        return patch != nullptr ? clampToAcceptedRange (Param::cutoff, readPresetNumber (*patch, "cutoff")) : -1.0f;
    }
};

TEST_F (ChallengeFlowDeviceTest, TheFilterLessonFromStartToFinishThroughClicks)
{
    showLesson();
    ASSERT_EQ (screen->progress.presetCount, 3);

    ASSERT_TRUE (clickNextAndWait());      // START
    EXPECT_EQ (shell.statusText, "PATCH 1 OF 3");

    for (int patch = 0; patch < 3; ++patch)
    {
        SCOPED_TRACE (patch);

        // PLAY: the example sounds through the device.
        const auto silentBefore = listener.loudBlocks.load();
        clickOn (*screen->playButton);
        ASSERT_TRUE (pumpUntil ([this, silentBefore] { return listener.loudBlocks.load() > silentBefore + 10; }));
        EXPECT_TRUE (engine().playing.load());

        // The hidden cutoff on the user's patch, then SUBMIT.
        clickOn (*screen->myPatchButton);
        ASSERT_EQ (panel().showingTarget, 0);
        const auto cutoff = hiddenCutoff();
        ASSERT_GE (cutoff, 0.0f);
        panel().getSlider (Param::cutoff)->setValue (cutoff, juce::sendNotificationSync);
        ASSERT_TRUE (clickNextAndWait());

        EXPECT_FALSE (engine().playing.load()) << "SUBMIT stops the example";
        EXPECT_EQ (shell.statusText, "Perfect!");
        EXPECT_EQ (shell.headerStars, 3);

        // The response follows on its own.
        const auto beforeResponse = listener.loudBlocks.load();
        pump (600);
        EXPECT_GT (listener.loudBlocks.load(), beforeResponse + 10) << "the three-star response reaches the device";

        if (patch == 0)
        {
            saveScreenshot (render (lesson), "challenge-flow-graded-users-patch");
            clickOn (*screen->hiddenPatchButton);
            EXPECT_TRUE (screen->hiddenPatchCover->isVisible());
            EXPECT_FALSE (screen->hiddenPatchCover->fullyHiddenCover.isVisible());
            saveScreenshot (render (lesson), "challenge-flow-graded-hidden-patch");
            clickOn (*screen->myPatchButton);
        }

        // NEXT, and FINISH after the last.
        ASSERT_TRUE (clickNextAndWait());
    }

    EXPECT_EQ (shell.statusText, "Challenge Finished");
    EXPECT_EQ (lesson.results, juce::Array<int> ({ 3 }));
    EXPECT_EQ (savedProgress(), nullptr);
    EXPECT_EQ (lastEvent ("challengeFinish").parameters["totalScore"], "9");
}

} // namespace
} // namespace tonequill::test
