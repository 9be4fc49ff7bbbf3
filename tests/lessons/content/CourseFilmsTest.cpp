// The course's films as the players open them: the ones the course needs are
// all there, and every film under the content folder opens in the video layer
// at 640 x 360, lasts its script's length and its sound track's (within a
// frame), and shows each scene's caption in that scene's middle.

#include "CourseContentSupport.h"
#include "FilmInspection.h"
#include "FilmLayout.h"
#include "FilmScript.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    /** The caption band as the film maker draws it. */
    juce::Image renderCaption (const juce::String& caption)
    {
        juce::Image image (juce::Image::ARGB, FilmLayout::kWidth, FilmLayout::kHeight, true);
        juce::Graphics g (image);
        FilmLayout::drawCaption (g, caption);
        return image;
    }

    /** A film's sound track: "DemoAudio.mp3" beside a lesson's film when there
        is one, else the film's own name with ".mp3" (the help-video window's
        rule). Empty when there is none or both. */
    juce::File findSoundTrack (const juce::File& film)
    {
        const auto demonstration = film.getSiblingFile ("DemoAudio.mp3");
        const auto ownName = film.withFileExtension ("mp3");
        if (demonstration.existsAsFile() == ownName.existsAsFile())
            return {};
        return demonstration.existsAsFile() ? demonstration : ownName;
    }
}

TEST (CourseFilms, TheHelpVideosAndThePackFilmAreThere)
{
    for (const auto* key : { "Intro", "Demo", "Chal1", "Chal2", "Finish", "Quiz", "Details", "Standalone" })
    {
        for (const auto* ending : { ".mp4", ".mp3" })
            EXPECT_TRUE (kContentFolder.getChildFile (juce::String ("Help Videos/") + key + ending).existsAsFile()) << key << ending;
    }

    for (const auto* name : { "Launch.mp4", "Launch.mp3" })
        EXPECT_TRUE (kContentFolder.getChildFile ("Demonstrations/" + kCorePack + "/" + name).existsAsFile()) << name;
}

TEST (CourseFilms, EveryFilmPlaysAtItsLengthWithItsCaptions)
{
    const auto films = kContentFolder.findChildFiles (juce::File::findFiles, true, "*.mp4");
    ASSERT_GE (films.size(), 13);

    for (const auto& film : films)
    {
        const auto name = film.getRelativePathFrom (kContentFolder);
        SCOPED_TRACE (name);

        FilmScript script;
        const auto scriptFile = kFilmScripts.getChildFile (name).withFileExtension ("xml");
        ASSERT_TRUE (readFilmScript (scriptFile, script).wasOk()) << "every film is made from a script of the same place";

        const auto soundTrack = findSoundTrack (film);
        ASSERT_NE (soundTrack, juce::File()) << "one sound track beside the film";
        const auto track = SoundTrack::read (soundTrack);
        EXPECT_EQ (track.sampleRate, 44100.0);
        EXPECT_EQ (track.samples.getNumChannels(), 2);

        FilmInspector inspector (film);
        ASSERT_TRUE (inspector.opened()) << inspector.getError();
        EXPECT_EQ (inspector.getWidth(), 640);
        EXPECT_EQ (inspector.getHeight(), 360);
        EXPECT_NEAR (inspector.getDuration(), script.getLength(), kFilmFrameSeconds);
        EXPECT_NEAR (track.getSeconds(), inspector.getDuration(), kFilmFrameSeconds)
            << "the sound track is the player's clock, to within a frame";
        EXPECT_GE (script.getLength(), 4.0);
        EXPECT_LE (script.getLength(), 12.0);

        for (size_t i = 0; i < script.scenes.size(); ++i)
        {
            const auto& scene = script.scenes[i];
            SCOPED_TRACE ("scene " + juce::String ((int) i + 1) + ": " + scene.caption);
            const auto shown = inspector.frameAt (script.getSceneStart (i) + scene.seconds / 2);
            ASSERT_TRUE (shown.isValid());

            const auto ownDifference = meanDifference (shown, renderCaption (scene.caption), FilmLayout::kCaptionArea);
            EXPECT_LT (ownDifference, 4.0);
            for (const auto& other : script.scenes)
            {
                if (other.caption == scene.caption)
                    continue;
                EXPECT_LT (ownDifference * 2.0, meanDifference (shown, renderCaption (other.caption), FilmLayout::kCaptionArea))
                    << "against \"" << other.caption << "\"";
            }
        }
    }
}
