// A VideoView in a window plays a fixture film with its own sound through a
// mixer on the JACK device: frames arrive on time, the tones arrive at the
// device, and a letterboxed frame is saved as screenshots/video-letterbox.png.

#include <gtest/gtest.h>
#include "../FixtureFilms.h"
#include "ListeningPlayer.h"
#include "SignalAnalysis.h"
#include "lessons/video/FfmpegVideoBackend.h"
#include "lessons/video/VideoView.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    /** Counts the distinct frames that reach the screen. */
    struct PaintCountingView : VideoView
    {
        int distinctFramesPainted = 0;
        int lastFrame = -1;

        void paint (juce::Graphics& g) override
        {
            VideoView::paint (g);
            const int shown = static_cast<FfmpegVideoBackend&> (getBackend()).getFramesShown();
            if (getBackend().getCurrentFrame() != nullptr && shown != lastFrame)
            {
                lastFrame = shown;
                ++distinctFramesPainted;
            }
        }
    };

    struct Snapshot
    {
        double position;
        FilmColour colour;
    };

    void saveScreenshot (const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

TEST (VideoDevice, AFilmPlaysInAWindowWithItsSoundThroughAMixer)
{
    const auto& films = FixtureFilms::get();
    ASSERT_TRUE (films.made.wasOk()) << films.made.getErrorMessage();

    juce::AudioDeviceManager manager;
    manager.setCurrentAudioDeviceType ("JACK", true);
    const auto error = manager.initialise (0, 2, nullptr, true);
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << "no JACK output opened";

    juce::MixerAudioSource mixer;
    ListeningPlayer tap (44100 * 10);
    tap.player.setSource (&mixer);
    manager.addAudioCallback (&tap);

    juce::DocumentWindow window ("Film", juce::Colours::black, 0, true);
    auto* view = new PaintCountingView();
    view->setSize (644, 454);
    window.setContentOwned (view, true);
    window.setVisible (true);

    ASSERT_TRUE (view->load (films.film, FilmSoundMode::on).wasOk());
    mixer.addInputSource (&view->getAudioSource(), false);

    const double sampleRate = tap.sampleRate;
    const int soundStart = tap.recorded;
    const double started = juce::Time::getMillisecondCounterHiRes();
    view->play();

    std::vector<Snapshot> snapshots;
    bool saved = false;
    while (view->isPlaying() && juce::Time::getMillisecondCounterHiRes() - started < 8000.0)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        const auto image = view->createComponentSnapshot (view->getLocalBounds());
        snapshots.push_back ({ view->getPlayPosition(), classify (image.getPixelAt (322, 227)) });

        if (! saved && view->getPlayPosition() > 1.5)
        {
            saveScreenshot (image, "video-letterbox");
            saved = true;
        }
    }
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    mixer.removeAllInputs();
    manager.removeAudioCallback (&tap);
    tap.player.setSource (nullptr);

    // The film ran on the device's sound clock, in real time, to its end.
    EXPECT_FALSE (view->isPlaying());
    EXPECT_EQ (view->getPlayPosition(), 4.0);
    EXPECT_NEAR (seconds, 4.0, 0.5);
    EXPECT_TRUE (saved);

    // Each snapshot away from a change of colour shows its second's colour.
    int checked = 0;
    for (const auto& s : snapshots)
    {
        if (std::abs (s.position - std::round (s.position)) < 0.15)
            continue;
        const auto second = (size_t) juce::jlimit (0, 3, (int) s.position);
        EXPECT_STREQ (nameOf (s.colour), nameOf (kSecondColours[second])) << "at " << s.position;
        ++checked;
    }
    EXPECT_GT (checked, 30);

    // About one painted frame for each of the film's 40.
    EXPECT_NEAR (view->distinctFramesPainted, 4 * kFilmFps, 5);

    // The tone of each second reached the device.
    ASSERT_GT (sampleRate, 0.0);
    for (size_t second = 0; second < 4; ++second)
    {
        SCOPED_TRACE (second);
        const int from = soundStart + (int) (((double) second + 0.25) * sampleRate);
        const int length = (int) (0.5 * sampleRate);
        ASSERT_LE (from + length, tap.recorded.load());
        const auto* samples = tap.recording.data() + from;
        EXPECT_NEAR (amplitudeAt (samples, length, kSecondTones[second], sampleRate), kToneLevel, 0.08);
        for (size_t other = 0; other < 4; ++other)
            EXPECT_LT (other == second ? 0.0 : amplitudeAt (samples, length, kSecondTones[other], sampleRate), 0.05);
    }
}
