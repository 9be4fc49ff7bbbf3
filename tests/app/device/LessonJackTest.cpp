// The demo course's filter lesson on a real output device (the dummy JACK
// server), in a window, with a fixture film of our own (each second one flat
// colour) and a 440 Hz tone as its "DemoAudio.mp3": the lesson opens through
// the switch, the film plays and its frames change on screen, the tone is
// heard at the mixer's output, the tabs answer real clicks and Space, sent by
// xdotool as a keyboard would, stops and plays the film. Screenshots of both
// parts go to screenshots/ in the test's working folder. For a user who wants
// help videos, the first visit of the Challenge plays the course's "Chal1"
// film in its window, and EXIT, clicked there, starts the challenge.

#include <gtest/gtest.h>
#include "../content/ContentTestSupport.h"
#include "../../lessons/video/FixtureFilms.h"
#include "../../ui/UiTestHelpers.h"
#include "ListeningPlayer.h"
#include "SignalAnalysis.h"
#include "lessons/LessonComponent.h"
#include "users/ContentPaths.h"

namespace tonequill::test
{
namespace
{

const juce::File kBuiltContent (TONEQUILL_BUILT_CONTENT "/Tonequill");
constexpr double kToneHz = 440.0;
constexpr double kFilmSeconds = 4.0;

class LessonJackTest : public ContentTest
{
protected:
    ListeningPlayer listener { 44100 * 12 };

    void SetUp() override
    {
        ContentTest::SetUp();
        ASSERT_TRUE (kBuiltContent.copyDirectoryTo (juce::File (contentFolder)));
    }

    void giveFilterLesson (TopComponent& content)
    {
        auto props = juce::parseXML ("<props username=\"Ann\" currentSection=\"The Groundwork\" "
                                     "currentLevel=\"1. Meet the Synth\" currentLesson=\"Opening the Filter\"/>");
        props->addChildElement (juce::parseXML (juce::File (getPackMasterFile ("The Groundwork"))).release());

        auto& user = *content.userProfile;
        user.userFile = root.getChildFile ("Ann.tql");
        user.installDocument (std::move (props));
        user.autoLaunchHelpVids = false;
        user.locateCurrentSection();
        user.locateCurrentLesson();

        // Our fixture film and its tone in place of the course's own.
        const juce::File film (getDemonstrationFile (user, true));
        const auto written = FixtureFilms::write (film, kFilmSeconds, false);
        ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();

        constexpr int rate = 44100;
        juce::AudioBuffer<float> tone (1, (int) (kFilmSeconds * rate));
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * kToneHz * i / rate));
        const auto mp3 = FilmWriter::writeMp3 (film.getSiblingFile ("DemoAudio.mp3"), tone, rate);
        ASSERT_TRUE (mp3.wasOk()) << mp3.getErrorMessage();
    }

    /** A press and a release at the centre of a component, as its window's peer gets them. */
    static void clickOn (juce::Component& window, juce::Component& target)
    {
        auto* peer = window.getPeer();
        const auto centre = window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre,
                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
        pumpFor (60);
    }

    /** Space pressed and released on the window through the X server. */
    static bool pressSpace (TopComponent& content)
    {
        const auto window = juce::String ((juce::uint64) (juce::pointer_sized_uint) content.getPeer()->getNativeHandle());
        juce::ChildProcess xdotool;

        if (! xdotool.start ("xdotool windowfocus --sync " + window + " key --clearmodifiers space")
            || ! xdotool.waitForProcessToFinish (5000))
            return false;

        pumpFor (200);
        return xdotool.getExitCode() == 0;
    }

    /** The colour at the middle of the film as the window shows it. */
    static FilmColour shownColour (TopComponent& content, LessonComponent& lesson)
    {
        const auto& film = *lesson.video->video;
        const auto middle = content.getLocalPoint (&film, film.getLocalBounds().getCentre());
        return classify (render (content).getPixelAt (middle.x, middle.y));
    }
};

TEST_F (LessonJackTest, TheFilterLessonPlaysItsFilmWithItsToneAndAnswersClicksAndSpace)
{
    TopComponent content (nullptr);
    skipStart (content);
    BoxRecorder boxes;

    content.deviceManager.setCurrentAudioDeviceType ("JACK", false);
    ASSERT_TRUE (initialiseDeviceManager (content.deviceManager, nullptr)) << "no JACK output opened";

    // The tap replaces the content's own player on the same mixer.
    content.deviceManager.removeAudioCallback (&content.audioSourcePlayer);
    listener.player.setSource (content.mixer.get());
    content.deviceManager.addAudioCallback (&listener);

    giveFilterLesson (content);
    content.setUpSidebar();     // the header's lines are laid out from here on
    content.setSize (665, 650);
    content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content.setVisible (true);

    content.setModule (lessonModule, true);
    ASSERT_TRUE (pumpUntil ([&] { return ! moduleLoading; }));
    auto* lesson = dynamic_cast<LessonComponent*> (content.currentModule.get());
    ASSERT_NE (lesson, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return lesson->video->video->isPlaying(); }));
    EXPECT_EQ (content.statusText, "Demonstration Playing");

    // The frames change on screen: red in the first second, green in the second.
    const auto recordedAtStart = listener.recorded.load();
    ASSERT_TRUE (pumpUntil ([&] { return lesson->video->video->getPlayPosition() > 0.5; }));
    EXPECT_EQ (shownColour (content, *lesson), FilmColour::red);
    saveScreenshot (render (content), "LessonDemonstration");
    ASSERT_TRUE (pumpUntil ([&] { return lesson->video->video->getPlayPosition() > 1.5; }));
    EXPECT_EQ (shownColour (content, *lesson), FilmColour::green);

    // The tone at the output, and the film within the sound's tolerance of it.
    const auto recordedNow = listener.recorded.load();
    ASSERT_GT (recordedNow - recordedAtStart, 22050);
    const std::vector<float> heard (listener.recording.begin() + recordedNow - 22050,
                                    listener.recording.begin() + recordedNow);
    EXPECT_GT (rms (heard), 0.1);
    EXPECT_NEAR (zeroCrossingPitch (heard, listener.sampleRate.load()), kToneHz, 5.0);
    EXPECT_NEAR (lesson->video->video->getPlayPosition(), lesson->video->transport->getCurrentPosition(), 0.25);

    // Space stops the film, and plays it again.
    ASSERT_TRUE (pressSpace (content));
    EXPECT_TRUE (pumpUntil ([&] { return ! lesson->video->video->isPlaying(); }));
    EXPECT_EQ (content.statusText, "Demonstration Stopped");
    ASSERT_TRUE (pressSpace (content));
    EXPECT_TRUE (pumpUntil ([&] { return lesson->video->video->isPlaying(); }));

    // The tabs, clicked.
    clickOn (content, *lesson->chalButton);
    EXPECT_EQ (lesson->getLessonPart(), 1);
    EXPECT_FALSE (lesson->video->video->isPlaying());
    EXPECT_TRUE (lesson->challenge->isShowing());
    EXPECT_EQ (content.statusText, "Challenge Loaded");
    pumpFor (200);
    saveScreenshot (render (content), "LessonChallenge");

    // Space now belongs to the challenge: the film stays stopped.
    ASSERT_TRUE (pressSpace (content));
    EXPECT_FALSE (lesson->video->video->isPlaying());

    clickOn (content, *lesson->vidButton);
    EXPECT_EQ (lesson->getLessonPart(), 0);
    EXPECT_TRUE (lesson->video->isShowing());
    EXPECT_EQ (content.statusText, "Demonstration Stopped");

    content.deviceManager.removeAudioCallback (&listener);
    listener.player.setSource (nullptr);
    content.removeFromDesktop();
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

TEST_F (LessonJackTest, TheFirstChallengeVisitPlaysItsHelpFilmAndExitStartsTheChallenge)
{
    TopComponent content (nullptr);
    skipStart (content);
    BoxRecorder boxes;

    content.deviceManager.setCurrentAudioDeviceType ("JACK", false);
    ASSERT_TRUE (initialiseDeviceManager (content.deviceManager, nullptr)) << "no JACK output opened";

    giveFilterLesson (content);
    auto& user = *content.userProfile;
    user.autoLaunchHelpVids = true;
    user.props->setAttribute ("demoVidWatched", "true");
    user.props->setAttribute ("chal1VidWatched", "false");
    content.setUpSidebar();
    content.setSize (665, 650);
    content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content.setVisible (true);

    content.setModule (lessonModule, true);
    ASSERT_TRUE (pumpUntil ([&] { return ! moduleLoading; }));
    auto* lesson = dynamic_cast<LessonComponent*> (content.currentModule.get());
    ASSERT_NE (lesson, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return lesson->video->video->isPlaying(); }));

    // The Challenge tab opens the course's "Chal1" film, which plays; the challenge waits.
    clickOn (content, *lesson->chalButton);
    ASSERT_NE (content.helpVideoWindow, nullptr);
    auto& window = *content.helpVideoWindow;
    ASSERT_TRUE (pumpUntil ([&] { return window.getContent().video.getPlayPosition() > 0.5; }));
    EXPECT_FALSE (lesson->challenge->isVisible());
    EXPECT_FALSE (lesson->challenge->shortcutsActive);

    // EXIT, clicked: the window goes and the challenge starts.
    clickOn (window, window.getContent().exitButton);
    ASSERT_TRUE (pumpUntil ([&] { return content.helpVideoWindow == nullptr; }));
    EXPECT_TRUE (lesson->challenge->isShowing());
    EXPECT_TRUE (lesson->challenge->shortcutsActive);
    EXPECT_TRUE (user.hasWatchedVideo ("chal1VidWatched"));

    content.removeFromDesktop();
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

} // namespace
} // namespace tonequill::test
