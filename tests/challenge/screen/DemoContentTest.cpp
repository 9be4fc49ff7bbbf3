// The content the build makes for the Challenge screen, as the content step
// installs it: the demo course's two challenge lessons load every hidden
// patch and its example without a complaint, and the four response sounds
// play through JUCE's MP3 reader, rising for three stars and falling for none.

#include "ChallengeTestSupport.h"
#include "SignalAnalysis.h"
#include "app/settings/ProgramValues.h"

namespace tonequill::test
{
namespace
{

const juce::File kBuiltContent (TONEQUILL_CONTENT_DIR "/Tonequill");

class DemoContentTest : public ChallengeTest
{
public:
    void SetUp() override
    {
        ChallengeTest::SetUp();
        ASSERT_TRUE (kBuiltContent.copyDirectoryTo (juce::File (contentFolder)));
    }
};

struct DemoLesson
{
    const char* folder;
    int patches;
    const char* unlocked;   // the one control the challenge leaves free
};

const DemoLesson kLessons[] {
    { "01 Meet the Synth/02 Opening the Filter/", 3, "cutoff" },
    { "02 Shaping Waves/01 Picking a Wave/", 3, "osc1Wave" },
};

TEST_F (DemoContentTest, EachChallengeLessonLoadsEveryPatchAndItsExample)
{
    for (const auto& lesson : kLessons)
    {
        SCOPED_TRACE (lesson.folder);
        shell.profile.lessonFolder = lesson.folder;
        boxes.clear();

        ASSERT_TRUE (makeScreen());
        EXPECT_EQ (screen->progress.presetCount, lesson.patches);
        EXPECT_TRUE (panel().findPanelChild (lesson.unlocked)->isVisible());

        for (int i = 0; i < lesson.patches; ++i)
        {
            screen->progress.presetIndex = i;
            screen->loadPatch (false);

            const auto patchName = screen->presetNames[screen->randInts[i]];
            SCOPED_TRACE (patchName);
            const auto hidden = readPresetFile (screen->currentPatchFile);
            ASSERT_NE (hidden, nullptr);
            EXPECT_EQ (screen->currentPatchFile.getFileName(), patchName);
            EXPECT_FLOAT_EQ (panel().targetValues[(size_t) findParameterIndex (lesson.unlocked)],
                             readPresetNumber (*hidden, lesson.unlocked));
            EXPECT_TRUE (engine().playbackAllowed.load());
        }

        EXPECT_EQ (boxTitles(), juce::StringArray());
    }
}

struct ResponseSound
{
    const char* file;
    int trend;     // of the pitch from the first note to the last: 1 rising, 0 level, -1 falling
};

const ResponseSound kResponses[] {
    { "Response0Stars.mp3", -1 }, { "Response1Star.mp3", 0 }, { "Response2Stars.mp3", 1 }, { "Response3Stars.mp3", 1 },
};

TEST (ResponseSounds, JucesMp3ReaderPlaysEachAndItsFigureGoesTheWayOfItsStars)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& response : kResponses)
    {
        SCOPED_TRACE (response.file);
        std::unique_ptr<juce::AudioFormatReader> reader (
            formats.createReaderFor (kBuiltContent.getChildFile ("Audio").getChildFile (response.file)));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), "MP3 file");

        const auto rate = reader->sampleRate;
        const auto length = (int) reader->lengthInSamples;
        EXPECT_DOUBLE_EQ (rate, 44100.0);
        EXPECT_GT (length / rate, 0.5);
        EXPECT_LT (length / rate, 2.5);

        juce::AudioBuffer<float> sound ((int) reader->numChannels, length);
        ASSERT_TRUE (reader->read (&sound, 0, length, 0, true, true));
        const auto* samples = sound.getReadPointer (0);

        EXPECT_GT (peak (samples, length), 0.5);
        EXPECT_LT (peak (samples, length), 1.0);

        // The first note just after the sound starts; the last one ringing on alone.
        int onset = 0;
        while (onset < length && std::abs (samples[onset]) < 0.01f)
            ++onset;

        const auto window = (int) (0.06 * rate);
        const auto firstPitch = zeroCrossingPitch (samples + onset + (int) (0.01 * rate), window, rate);
        const auto lastPitch = zeroCrossingPitch (samples + (int) (length * 0.7), window, rate);
        const auto semitones = 12.0 * std::log2 (lastPitch / firstPitch);

        if (response.trend > 0)
            EXPECT_GT (semitones, 6.0);
        else if (response.trend < 0)
            EXPECT_LT (semitones, -6.0);
        else
            EXPECT_NEAR (semitones, 0.0, 0.5);
    }
}

} // namespace
} // namespace tonequill::test
