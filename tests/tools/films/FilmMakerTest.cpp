// The film maker run as the build runs it, with no display, on a two-scene
// script of its own: the film is in the course's format, the frame in the
// middle of each scene is that scene's picture, the sound there plays that
// scene's note, film and track last the script's length, the same script
// gives the same bytes again, and a mistake found while filming (a missing
// patch, a place the screen lacks, a caption too long) makes no film.

#include <gtest/gtest.h>
#include "FilmInspection.h"
#include "FilmProduction.h"
#include "FilmStage.h"
#include "SignalAnalysis.h"
#include "SynthTestRig.h"
#include "synthpanel/PresetDocument.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // Two scenes of two seconds: a title card over a low sine note, then the
    // synth panel with a higher one, a control marked.
    const char* const kScript = R"(<film>
        <scene seconds="2" screen="title" patch="Presets/Sine" title="One" subtitle="The first scene"
               caption="The first scene plays an A." notes="0.2 A3 1.6"/>
        <scene seconds="2" screen="synth" caption="The second scene plays an E on the synth."
               highlight="cutoff" notes="0.2 E4 1.6"/>
    </film>)";
    const double kSceneNotes[] = { 220.0, 329.63 };
    constexpr double kSceneSeconds = 2.0;
    constexpr double kFrameSeconds = 1.0 / 15.0;

    /** One sine through an open filter, held at full level while a key is down. */
    std::array<double, kNumParameters> sinePatch()
    {
        std::array<double, kNumParameters> values {};
        const auto plain = plainPatch();
        std::copy (plain.begin(), plain.end(), values.begin());
        values[Param::osc1Wave] = 5;
        values[Param::filterType] = 1;
        values[Param::mainVol] = -6;
        return values;
    }

    struct ToolRun
    {
        int exitCode = -1;
        juce::String output;
    };

    /** The film maker with DISPLAY taken out of its environment. */
    ToolRun runFilmMaker (const juce::StringArray& arguments)
    {
        juce::StringArray command { "env", "-u", "DISPLAY", TONEQUILL_FILM_MAKER };
        command.addArray (arguments);
        juce::ChildProcess process;
        if (! process.start (command))
            return {};

        ToolRun run;
        run.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        run.exitCode = (int) process.getExitCode();
        return run;
    }

    /** What ffprobe shows of the entries asked for, one "key=value" a line. */
    juce::String probe (const juce::File& file, const char* entries)
    {
        juce::ChildProcess process;
        if (! process.start (juce::StringArray { "ffprobe", "-v", "error", "-show_entries", entries, "-of", "default=nw=1",
                                                 file.getFullPathName() }))
            return "ffprobe did not start";
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (10000);
        return output;
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    class FilmMakerTest : public ::testing::Test
    {
    protected:
        juce::File root = juce::File::createTempFile ("tonequill-films");
        juce::File content = root.getChildFile ("content");
        juce::File scriptFile = root.getChildFile ("Two Scenes.xml");

        void SetUp() override
        {
            ASSERT_TRUE (content.getChildFile ("Presets").createDirectory());
            ASSERT_TRUE (writePresetFile (content.getChildFile ("Presets/Sine"), makePresetAttributes (sinePatch())));
            ASSERT_TRUE (scriptFile.replaceWithText (kScript));
        }

        void TearDown() override { root.deleteRecursively(); }

        /** Makes the film into a folder of its own; its film, track and depfile. */
        std::array<juce::File, 3> make (const juce::String& folder)
        {
            const auto out = root.getChildFile (folder);
            const std::array<juce::File, 3> files { out.getChildFile ("Film.mp4"), out.getChildFile ("Film.mp3"),
                                                    out.getChildFile ("Film.d") };
            const auto run = runFilmMaker ({ scriptFile.getFullPathName(), content.getFullPathName(),
                                             files[0].getFullPathName(), files[1].getFullPathName(),
                                             files[2].getFullPathName() });
            EXPECT_EQ (run.exitCode, 0) << run.output;
            EXPECT_TRUE (run.output.isEmpty()) << run.output;
            return files;
        }
    };
}

TEST_F (FilmMakerTest, EachSceneShowsItsPictureAndPlaysItsNote)
{
    const auto [film, sound, depfile] = make ("first");

    // What each scene's middle must show: the frame as the film maker's
    // own parts compose it here.
    FilmScript script;
    ASSERT_TRUE (readFilmScript (scriptFile, script).wasOk());
    std::vector<juce::Image> expected;
    {
        FilmStage stage (content);
        FilmFrameMaker frames (script, stage);
        for (size_t i = 0; i < script.scenes.size(); ++i)
        {
            juce::Image frame;
            ASSERT_TRUE (frames.enterScene (i).wasOk());
            ASSERT_TRUE (frames.makeFrame (kSceneSeconds / 2, frame).wasOk());
            expected.push_back (frame);
        }
    }

    // The course's format, as FFmpeg's own prober sees it.
    EXPECT_EQ (probe (film, "stream=codec_name,pix_fmt,width,height,r_frame_rate,sample_rate,channels"),
               "codec_name=h264\nwidth=640\nheight=360\npix_fmt=yuv420p\nr_frame_rate=15/1\n"
               "codec_name=aac\nsample_rate=44100\nchannels=2\nr_frame_rate=0/0\n");
    EXPECT_EQ (probe (sound, "stream=codec_name,sample_rate,channels"), "codec_name=mp3\nsample_rate=44100\nchannels=2\n");

    FilmInspector inspector (film);
    ASSERT_TRUE (inspector.opened()) << inspector.getError();
    EXPECT_EQ (inspector.getWidth(), FilmLayout::kWidth);
    EXPECT_EQ (inspector.getHeight(), FilmLayout::kHeight);
    EXPECT_NEAR (inspector.getDuration(), 2 * kSceneSeconds, kFrameSeconds);

    const auto track = SoundTrack::read (sound);
    ASSERT_GT (track.samples.getNumChannels(), 0) << "the MP3 is read as the program reads it";
    EXPECT_EQ (track.sampleRate, 44100.0);
    EXPECT_NEAR (track.getSeconds(), inspector.getDuration(), kFrameSeconds);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE ("scene " + juce::String ((int) i + 1));
        const auto shown = inspector.frameAt ((double) i * kSceneSeconds + kSceneSeconds / 2);
        ASSERT_TRUE (shown.isValid());
        EXPECT_LT (meanDifference (shown, expected[i], shown.getBounds()), 4.0);
        EXPECT_GT (meanDifference (shown, expected[1 - i], FilmLayout::kPictureArea), 20.0) << "not the other scene's";

        // The middle of the note, away from its start and release.
        const int from = (int) (((double) i * kSceneSeconds + 0.6) * track.sampleRate);
        const int count = (int) (0.8 * track.sampleRate);
        EXPECT_NEAR (zeroCrossingPitch (track.samples.getReadPointer (0) + from, count, track.sampleRate), kSceneNotes[i],
                     kSceneNotes[i] * 0.01);
    }

    const auto dependencies = depfile.loadFileAsString();
    EXPECT_TRUE (dependencies.startsWith (film.getFullPathName().replace (" ", "\\ ") + ":")) << dependencies;
    EXPECT_TRUE (dependencies.contains (scriptFile.getFullPathName().replace (" ", "\\ "))) << dependencies;
    EXPECT_TRUE (dependencies.contains (content.getChildFile ("Presets/Sine").getFullPathName())) << dependencies;
}

TEST_F (FilmMakerTest, TheSameScriptGivesTheSameBytes)
{
    const auto first = make ("first");
    const auto second = make ("second");
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_GT (first[(size_t) i].getSize(), 0) << first[(size_t) i].getFileName();
        EXPECT_TRUE (bytesOf (first[(size_t) i]) == bytesOf (second[(size_t) i])) << first[(size_t) i].getFileName();
    }
}

TEST_F (FilmMakerTest, MistakesFoundWhileFilmingMakeNoFilm)
{
    const struct { const char* from; const char* to; const char* message; } cases[] = {
        { "Presets/Sine", "Presets/Gone", "Presets/Gone, which is missing" },
        { "highlight=\"cutoff\"", "highlight=\"cutof\"", "scene 2: no place on this screen is called \"cutof\"" },
        { "The first scene plays an A.",
          "The first scene plays an A, and this caption goes on and on about it for much longer than the two "
          "lines of the band under the picture could ever hold.",
          "scene 1: the caption" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.to);
        ASSERT_TRUE (scriptFile.replaceWithText (juce::String (kScript).replace (c.from, c.to)));
        const auto film = root.getChildFile ("Film.mp4");
        const auto sound = root.getChildFile ("Film.mp3");
        const auto run = runFilmMaker ({ scriptFile.getFullPathName(), content.getFullPathName(), film.getFullPathName(),
                                         sound.getFullPathName() });

        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_FALSE (film.exists());
        EXPECT_FALSE (sound.exists());
    }
}
