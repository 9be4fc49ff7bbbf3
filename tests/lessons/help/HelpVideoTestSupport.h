#pragma once

// The help-video window's tests: an owner that records what the window asks
// of it, the films the window loads (any
// file stands for a film with FakeVideoBackend; the sound tracks are real
// MP3s) and a window on a fake back end whose clock the test moves; the
// usage events are read through a ScopedUsageEventRecorder.

#include <cmath>
#include <gtest/gtest.h>
#include "app/settings/ProgramFlags.h"
#include "app/settings/UsageEvents.h"
#include "lessons/help/HelpVideoWindow.h"
#include "lessons/video/FakeVideoBackend.h"
#include "lessons/video/FilmWriter.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ProcessThreads.h"

namespace tonequill::test
{

struct FakeHelpVideoOwner : HelpVideoOwner
{
    juce::MixerAudioSource mixer;
    juce::String lastLesson;
    int handBacks = 0;

    juce::MixerAudioSource& getMixer() override { return mixer; }
    bool isLastLesson (const juce::String& lessonName) const override { return lessonName == lastLesson; }
    void handBackHelpVideoWindow() override { ++handBacks; }
};

/** Answers every message box with its button and keeps the titles. */
struct BoxTitles
{
    juce::StringArray titles;
    ScopedAlertResponder responder { [this] (const MyAlertWindow::Request& request)
                                     {
                                         titles.add (request.title);
                                         return MyAlertWindow::Answer::yes;
                                     } };
};

/** Films made once per test executable in a temporary folder. */
struct HelpFilms
{
    juce::File folder;
    juce::File intro;       // with "Intro.mp3", a 4 s tone
    juce::File lonely;      // no sound track beside it
    juce::File mute;        // its "Mute.mp3" is text
    juce::Result made = juce::Result::ok();

    static constexpr double kSoundSeconds = 4.0;
    static constexpr int kSoundRate = 44100;

    static const HelpFilms& get()
    {
        static const HelpFilms films;
        return films;
    }

    ~HelpFilms() { folder.deleteRecursively(); }

private:
    HelpFilms()
    {
        folder = juce::File::createTempFile ("tonequill-help-films");
        folder.createDirectory();
        intro = folder.getChildFile ("Intro.mp4");
        lonely = folder.getChildFile ("Lonely.mp4");
        mute = folder.getChildFile ("Mute.mp4");

        for (const auto& film : { intro, lonely, mute })
            film.replaceWithText ("a film for the fake back end");

        folder.getChildFile ("Mute.mp3").replaceWithText ("not a sound track");

        const auto samples = (int) (kSoundSeconds * kSoundRate);
        juce::AudioBuffer<float> tone (2, samples);
        for (int i = 0; i < samples; ++i)
            for (int channel = 0; channel < 2; ++channel)
                tone.setSample (channel, i, 0.4f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * (float) i / kSoundRate));

        made = FilmWriter::writeMp3 (folder.getChildFile ("Intro.mp3"), tone, kSoundRate);
    }
};

class HelpVideoTest : public ::testing::Test
{
protected:
    const HelpFilms& films = HelpFilms::get();
    FakeHelpVideoOwner owner;
    ScopedUsageEventRecorder events;
    FakeVideoBackend* backend = nullptr;    // owned by the window's video
    std::unique_ptr<HelpVideoWindow> window;

    static constexpr double kFilmSeconds = 4.0;

    void SetUp() override { ASSERT_TRUE (films.made.wasOk()) << films.made.getErrorMessage(); }

    void TearDown() override
    {
        window.reset();
        helpVideoClosed = false;
        helpVideoNextLesson = false;
    }

    /** A window on a fake 320 x 180 film of kFilmSeconds, which knows its length at once. */
    HelpVideoComponent& open (const juce::String& title, bool nextLessonMode = false)
    {
        auto fake = std::make_unique<FakeVideoBackend>();
        fake->setDuration (kFilmSeconds);
        fake->setNativeSize (320, 180);
        backend = fake.get();
        window = std::make_unique<HelpVideoWindow> (owner, title, nextLessonMode, std::move (fake));
        return window->getContent();
    }

    /** Opens the window on the film and lets its first press of PLAY happen. */
    HelpVideoComponent& play (const juce::File& film, const juce::String& title = TRANS ("Help Video"))
    {
        auto& content = open (title);
        content.loadVideo (film.getFullPathName());
        EXPECT_TRUE (pumpUntil ([&] { return content.video.isPlaying(); }));
        return content;
    }

    /** Runs the message loop until the condition holds, for at most five seconds. */
    template <typename Condition>
    static bool pumpUntil (Condition condition)
    {
        for (int waited = 0; waited < 5000 && ! condition(); waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return condition();
    }

    static void pump (int milliseconds = 50) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }
};

} // namespace tonequill::test
