// A help video at the Lesson screen's "Chal1" occasion, on a real output
// device (the dummy JACK server): the film opens without a question, plays
// with its sound track heard at the device, and EXIT starts the challenge it
// interrupted. A recording screen stands in for the Lesson screen.

#include <gtest/gtest.h>
#include "../../lessons/video/FixtureFilms.h"
#include "../content/ContentTestSupport.h"
#include "ListeningPlayer.h"
#include "lessons/video/FilmWriter.h"

using namespace tonequill;

namespace
{

class HelpVideoJackTest : public test::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        installWoodblock();

        const auto& fixtures = test::FixtureFilms::get();
        ASSERT_TRUE (fixtures.made.wasOk()) << fixtures.made.getErrorMessage();
        const juce::File film (contentFolder + "Help Videos/Chal1.mp4");
        ASSERT_TRUE (film.getParentDirectory().createDirectory());
        ASSERT_TRUE (fixtures.film.copyFileTo (film));
        const auto written = FilmWriter::writeMp3 (film.withFileExtension ("mp3"),
                                                   test::FixtureFilms::tones (0, 4 * test::kFilmRate), test::kFilmRate);
        ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();
    }
};

TEST_F (HelpVideoJackTest, TheChallengesFirstHelpVideoPlaysWithoutAQuestionAndExitStartsTheChallenge)
{
    TopComponent content (nullptr);
    skipStart (content);
    test::BoxRecorder boxes;
    test::DeviceDialogRecorder dialog;
    dialog.attach (content);
    giveUser (content, "<props username=\"Ann\" autoLaunchHelpVids=\"true\"/>");
    content.userProfile->installDocument (std::move (content.userProfile->props));

    content.deviceManager.setCurrentAudioDeviceType ("JACK", false);
    ASSERT_TRUE (initialiseDeviceManager (content.deviceManager, nullptr)) << "no JACK output opened";

    // The tap replaces the content's own player on the same mixer.
    test::ListeningPlayer listener (44100 * 6);
    content.deviceManager.removeAudioCallback (&content.audioSourcePlayer);
    listener.player.setSource (content.mixer.get());
    content.deviceManager.addAudioCallback (&listener);

    auto& lesson = showModule (content, lessonModule);
    lessonInProgress = true;

    // The Lesson screen moving on to its Challenge.
    content.autoLaunchHelpVideo ("Chal1", "chal1VidWatched", false, true, false, false);

    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
    EXPECT_TRUE (dialog.openings.isEmpty());
    ASSERT_NE (content.helpVideoWindow, nullptr);
    auto& player = content.helpVideoWindow->getContent();
    ASSERT_TRUE (pumpUntil ([&] { return player.video.getPlayPosition() > 1.2; }));
    EXPECT_EQ (lesson.calls, juce::StringArray ("pausePlayback")) << "the challenge waits for the film";
    EXPECT_GT (listener.loudBlocks.load(), 20) << "the sound track is heard";

    player.exitButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return content.helpVideoWindow == nullptr; }));

    EXPECT_EQ (lesson.calls, juce::StringArray ({ "pausePlayback", "startChallenge" }));
    EXPECT_EQ (lesson.keyboardFocusWishes, juce::Array<bool> ({ true }));
    EXPECT_TRUE (content.userProfile->hasWatchedVideo ("chal1VidWatched"));

    content.deviceManager.removeAudioCallback (&listener);
    listener.player.setSource (nullptr);
}

} // namespace
