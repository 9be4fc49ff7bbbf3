// The help-video window on the real film back end, with its sound track
// through a mixer on the JACK device: the frames change and the tones of the
// sound track are heard; FULL covers the display, a real Escape brings the
// window back, and real presses of the space bar stop and play. Screenshots
// of the window and of full screen go to screenshots/.

#include <gtest/gtest.h>
#include "../../video/FixtureFilms.h"
#include "../HelpVideoTestSupport.h"
#include "../../../ui/UiTestHelpers.h"
#include "ListeningPlayer.h"
#include "SignalAnalysis.h"
#include "lessons/video/FfmpegVideoBackend.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    /** A key pressed and released on the X display, sent to the window that
        shows the component: the X server delivers it as it delivers a user's
        press, whichever window the tests running beside this one have
        focused meanwhile. */
    void pressKey (juce::Component& shown, const char* key)
    {
        auto* peer = shown.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto window = (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle();

        juce::StringArray command { "xdotool", "key", "--window" };
        command.add (juce::String (window));
        command.add (key);

        juce::ChildProcess xdotool;
        ASSERT_TRUE (xdotool.start (command));
        xdotool.waitForProcessToFinish (5000);
    }

    class HelpVideoDeviceTest : public HelpVideoTest
    {
    protected:
        juce::File folder = juce::File::createTempFile ("tonequill-help-device");
        juce::AudioDeviceManager manager;
        ListeningPlayer tap { 44100 * 8 };

        void SetUp() override
        {
            HelpVideoTest::SetUp();
            const auto& fixtures = FixtureFilms::get();
            ASSERT_TRUE (fixtures.made.wasOk()) << fixtures.made.getErrorMessage();

            // The fixture film with a sound track of its own tones beside it.
            ASSERT_TRUE (folder.createDirectory());
            ASSERT_TRUE (fixtures.film.copyFileTo (folder.getChildFile ("Intro.mp4")));
            const auto written = FilmWriter::writeMp3 (folder.getChildFile ("Intro.mp3"),
                                                       FixtureFilms::tones (0, 4 * kFilmRate), kFilmRate);
            ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();

            manager.setCurrentAudioDeviceType ("JACK", true);
            const auto error = manager.initialise (0, 2, nullptr, true);
            ASSERT_TRUE (error.isEmpty()) << error;
            ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";
            tap.player.setSource (&owner.mixer);
            manager.addAudioCallback (&tap);
        }

        void TearDown() override
        {
            HelpVideoTest::TearDown();
            manager.removeAudioCallback (&tap);
            tap.player.setSource (nullptr);
            folder.deleteRecursively();
        }

        HelpVideoComponent& openOnTheRealFilm (const juce::String& title = TRANS ("Help Video"), bool nextLessonMode = false)
        {
            window = std::make_unique<HelpVideoWindow> (owner, title, nextLessonMode, std::make_unique<FfmpegVideoBackend>());
            auto& content = window->getContent();
            content.loadVideo (folder.getChildFile ("Intro.mp4").getFullPathName());
            return content;
        }

        static FilmColour colourOf (HelpVideoComponent& content)
        {
            const auto image = content.createComponentSnapshot (content.getLocalBounds());
            return classify (image.getPixelAt (content.video.getBounds().getCentreX(), content.video.getBounds().getCentreY()));
        }
    };
}

TEST_F (HelpVideoDeviceTest, TheFilmPlaysInItsWindowWithItsSoundTrackHeard)
{
    const int soundStart = tap.recorded;
    auto& content = openOnTheRealFilm ("Lesson Three", true);
    ASSERT_TRUE (pumpUntil ([&] { return content.video.isPlaying() && content.transport->isPlaying(); }));

    std::vector<FilmColour> seen;
    bool saved = false;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    while (content.video.getPlayPosition() < 2.6 && juce::Time::getMillisecondCounterHiRes() - started < 8000.0)
    {
        pump (30);
        seen.push_back (colourOf (content));
        if (! saved && content.video.getPlayPosition() > 0.5)
        {
            saveScreenshot (content.createComponentSnapshot (content.getLocalBounds()), "help-video-window");
            saved = true;
        }
    }

    EXPECT_NE (std::find (seen.begin(), seen.end(), FilmColour::red), seen.end());
    EXPECT_NE (std::find (seen.begin(), seen.end(), FilmColour::green), seen.end()) << "the frames change";

    // The first two seconds' tones arrived at the device, each in its second.
    const double sampleRate = tap.sampleRate;
    ASSERT_GT (sampleRate, 0.0);
    int loudFrom = -1;
    for (int i = soundStart; i < tap.recorded.load() && loudFrom < 0; ++i)
        if (std::abs (tap.recording[(size_t) i]) > ListeningPlayer::kLoud)
            loudFrom = i;
    ASSERT_GE (loudFrom, 0) << "the sound track was not heard";

    for (size_t second = 0; second < 2; ++second)
    {
        const int from = loudFrom + (int) (((double) second + 0.3) * sampleRate);
        const int length = (int) (0.4 * sampleRate);
        ASSERT_LE (from + length, tap.recorded.load());
        EXPECT_NEAR (amplitudeAt (tap.recording.data() + from, length, kSecondTones[second], sampleRate), kToneLevel, 0.1)
            << "second " << second;
    }

    // The slider has followed the sound.
    EXPECT_GT (content.slider.getValue(), 0.3);
}

TEST_F (HelpVideoDeviceTest, FullScreenAndBackWithARealEscapeAndTheSpaceBar)
{
    auto& content = openOnTheRealFilm();
    ASSERT_TRUE (pumpUntil ([&] { return content.video.isPlaying(); }));

    // Space stops and plays, as the play button's shortcut.
    pressKey (*window, "space");
    EXPECT_TRUE (pumpUntil ([&] { return ! content.video.isPlaying(); })) << "space did not stop the film";
    EXPECT_FALSE (content.transport->isPlaying());
    pressKey (*window, "space");
    EXPECT_TRUE (pumpUntil ([&] { return content.video.isPlaying(); })) << "space did not play the film";

    content.fullButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return content.fullScreen; }));
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    EXPECT_EQ (content.getScreenBounds(), display);
    pumpUntil ([&] { return content.video.getPlayPosition() > 1.3; });
    saveScreenshot (content.createComponentSnapshot (content.getLocalBounds()), "help-video-full-screen");

    // In full screen the space bar still plays and stops.
    pressKey (content, "space");
    EXPECT_TRUE (pumpUntil ([&] { return ! content.video.isPlaying(); })) << "space in full screen";
    pressKey (content, "space");
    EXPECT_TRUE (pumpUntil ([&] { return content.video.isPlaying(); }));

    pressKey (content, "Escape");
    ASSERT_TRUE (pumpUntil ([&] { return ! content.fullScreen; })) << "a real Escape did not leave full screen";
    EXPECT_EQ (window->getContentComponent(), &content);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 912, 650));
    EXPECT_TRUE (window->isCurrentlyModal (false));
}
