#pragma once

// The Lesson and Task screens and their demonstration player in tests: the
// challenge flow's fixture (a user on disk whose current lesson is
// "Level/Lesson/" of the core pack, a challenge folder written there, boxes
// answered and recorded, usage events recorded) with a lesson shell that
// hands everything to the challenge's recording shell and counts the lessons
// started, films
// that play on FakeVideoBackend with its clock moved by hand, and a sound
// track made by FilmWriter.

#include "../../challenge/screen/ChallengeFlowSupport.h"
#include "RecordingLessonShell.h"
#include "lessons/LessonComponent.h"
#include "lessons/TaskComponent.h"
#include "lessons/video/FakeVideoBackend.h"
#include "lessons/video/FilmWriter.h"

namespace tonequill::test
{

class LessonTest : public FlowTest
{
public:
    RecordingLessonShell lessonShell { shell };
    MyVideoComponent::ScopedBackendMaker fakeFilms { [] { return std::make_unique<FakeVideoBackend>(); } };
    std::unique_ptr<LessonComponent> lessonScreen;

    static constexpr double kFilmSeconds = 4.0;
    static constexpr int kRate = 44100;
    static constexpr int kBlock = 512;

    void TearDown() override
    {
        lessonScreen.reset();
        FlowTest::TearDown();
    }

    //==============================================================================
    juce::File getFilmFile() const
    {
        return juce::File (contentFolder).getChildFile ("Demonstrations/The Groundwork/Level/Lesson/Demo.mp4");
    }

    /** The lesson's film: FakeVideoBackend opens any file without reading it. */
    void writeFilm()
    {
        const auto film = getFilmFile();
        ASSERT_TRUE (film.getParentDirectory().createDirectory());
        ASSERT_TRUE (film.replaceWithText ("a film"));
    }

    /** "DemoAudio.mp3" beside the film: a 440 Hz tone of that length. */
    void writeSoundTrack (double seconds)
    {
        const auto samples = (int) (seconds * kRate);
        juce::AudioBuffer<float> tone (1, samples);

        for (int i = 0; i < samples; ++i)
            tone.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / kRate));

        const auto file = getFilmFile().getSiblingFile ("DemoAudio.mp3");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        const auto written = FilmWriter::writeMp3 (file, tone, kRate);
        ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();
    }

    /** The mixer as a running device has it, so that the transport knows its rate. */
    void prepareMixer() { shell.mixer.prepareToPlay (kBlock, (double) kRate); }

    /** One device block through the mixer; its peak. */
    float pullBlock()
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        buffer.clear();
        shell.mixer.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
        return buffer.getMagnitude (0, kBlock);
    }

    static FakeVideoBackend& getFilm (MyVideoComponent& player)
    {
        return static_cast<FakeVideoBackend&> (player.video->getBackend());
    }

    template <typename Condition>
    static bool pumpUntil (Condition condition, int milliseconds = 4000)
    {
        for (int waited = 0; waited < milliseconds && ! condition(); waited += 20)
            pump (20);

        return condition();
    }

    //==============================================================================
    /** A challenge of one patch, with the root's attributes. */
    void writeLessonChallenge (const juce::String& rootAttributes = {}) { writeChallenge (1, rootAttributes); }

    /** Builds the Lesson screen and polls it as the shell does until it is
        ready; false when it never was. */
    bool makeLesson()
    {
        lessonScreen = std::make_unique<LessonComponent> (lessonShell);
        lessonScreen->setSize (652, 561);

        // isReady starts the screen when it first answers true: it is asked no more.
        for (int waited = 0; waited < 5000 && shell.aborts.isEmpty(); waited += 20)
        {
            if (lessonScreen->isReady())
                return true;

            pump (20);
        }

        return false;
    }

    FakeVideoBackend& lessonFilm() { return getFilm (*lessonScreen->video); }

    void clickTab (bool challenge)
    {
        lessonScreen->buttonClicked (challenge ? lessonScreen->chalButton.get() : lessonScreen->vidButton.get());
    }
};

} // namespace tonequill::test
