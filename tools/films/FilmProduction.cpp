/*
 * Makes the film and its sound track scene by scene. makeFilm enters a scene, renders its sound
 * into one track for the whole film, then asks FilmFrameMaker for each frame whose time falls in
 * that scene. The frame maker remembers the last screen, held notes and fade step, so unchanged
 * moments are written as repeats. enterScene must come before makeFrame, and before the scene's
 * sound, because it sets the patch on the stage that both use.
 */
#include "FilmProduction.h"

#include <algorithm>
#include <cmath>
#include "FilmStage.h"
#include "lessons/video/FilmWriter.h"

namespace tonequill
{

namespace
{
    /** Fade steps of the highlights: one per frame of the fade, then steady. */
    int highlightStep (double secondsIntoScene)
    {
        // 0.4 seconds at 15 frames a second gives 6 steps. At 0.25 seconds 3.75 rounds down to
        // step 3, and from 0.4 seconds on it stays at 6.
        const int steps = (int) std::ceil (FilmLayout::kHighlightFadeSeconds * FilmLayout::kFramesPerSecond);
        return juce::jlimit (0, steps, (int) std::floor (secondsIntoScene * FilmLayout::kFramesPerSecond));
    }

    float highlightAmount (int step)
    {
        // Must count the steps as highlightStep does, so that its last step gives exactly 1; step
        // 3 of 6 gives 0.5.
        const int steps = (int) std::ceil (FilmLayout::kHighlightFadeSeconds * FilmLayout::kFramesPerSecond);
        return (float) step / (float) steps;
    }

    int toSamples (double seconds)
    {
        return (int) std::lround (seconds * FilmStage::kSampleRate);
    }

    /** A path for a depfile: blanks, "#" and "\" escaped, "$" doubled. */
    juce::String depfilePath (const juce::File& file)
    {
        return file.getFullPathName().replace ("\\", "\\\\").replace (" ", "\\ ").replace ("#", "\\#").replace ("$", "$$");
    }
}

//==============================================================================
FilmFrameMaker::FilmFrameMaker (const FilmScript& scriptToMake, FilmStage& stageToUse)
    : script (scriptToMake), stage (stageToUse)
{
}

juce::Result FilmFrameMaker::enterScene (size_t index)
{
    jassert (index < script.scenes.size());
    sceneIndex = index;
    screenDrawn = false;
    // A value highlightStep can't return, since its steps start at 0.
    lastStep = -1;

    const auto& scene = script.scenes[index];
    if (! FilmLayout::captionFits (scene.caption))
        return juce::Result::fail ("the caption \"" + scene.caption + "\" is longer than two lines");

    // Neighbouring scenes with the same patch keep it without loading it again.
    if (scene.patch == shownPatch)
        return juce::Result::ok();

    auto result = stage.setPatch (scene.patch);
    // After a failure no patch counts as shown, so the same name would be tried again.
    shownPatch = result.wasOk() ? scene.patch : juce::String();
    return result;
}

// Takes one beat as one second. A note's end is exclusive: one starting at 1 and lasting 0.5 is
// held at 1.0 but not at 1.5.
std::vector<int> FilmFrameMaker::findHeldNotes (const FilmScene& scene, double secondsIntoScene)
{
    std::vector<int> held;
    for (const auto& note : scene.notes.notes)
        if (note.startBeat <= secondsIntoScene && secondsIntoScene < note.startBeat + note.lengthBeats)
            held.push_back (note.noteNumber);

    // Sorted and without duplicates, so makeFrame can compare two moments directly, whatever the
    // order of the notes.
    std::sort (held.begin(), held.end());
    held.erase (std::unique (held.begin(), held.end()), held.end());
    return held;
}

juce::Result FilmFrameMaker::makeFrame (double secondsIntoScene, juce::Image& frame)
{
    const auto& scene = script.scenes[sceneIndex];
    const auto* kind = findFilmScreen (scene.screen);
    const auto held = kind->showsKeyboard ? findHeldNotes (scene, secondsIntoScene) : std::vector<int>();
    // Without highlights the step stays 0, so the fade causes no new frames.
    const int step = scene.highlights.isEmpty() ? 0 : highlightStep (secondsIntoScene);

    // A scene with highlights and steady notes makes at most seven different frames, steps 0 to 6;
    // all others repeat.
    repeated = screenDrawn && held == screenNotes && step == lastStep;
    if (repeated)
    {
        frame = lastFrame;
        return juce::Result::ok();
    }

    // Only a new scene or a change of held notes redraws the screen; a new fade step reuses
    // plainFrame and draws just the marks.
    if (! screenDrawn || held != screenNotes)
    {
        screen = kind->draw (scene, stage, held);
        screenNotes = held;
        screenDrawn = true;

        // The places are looked up on each new drawing, and the first failure is the one reported.
        for (auto result : { FilmLayout::findView (screen, scene.view, view),
                             FilmLayout::findHighlights (screen, scene.highlights, highlights) })
            if (result.failed())
                return juce::Result::fail ("scene " + juce::String ((int) sceneIndex + 1) + ": " + result.getErrorMessage());

        plainFrame = FilmLayout::compose (screen, view, scene.caption);
    }

    lastFrame = highlights.isEmpty() ? plainFrame : FilmLayout::withHighlights (plainFrame, view, highlights, highlightAmount (step));
    lastStep = step;
    frame = lastFrame;
    return juce::Result::ok();
}

//==============================================================================
juce::Result makeFilm (const FilmScript& script, FilmStage& stage, const juce::File& film, const juce::File& sound)
{
    // Checked before anything is written, so a missing file can't stop the work halfway.
    for (const auto& file : script.getContentFiles())
        if (! stage.getContentFile (file).existsAsFile())
            return juce::Result::fail ("the film needs " + stage.getContentFile (file).getFullPathName() + ", which is missing");

    FilmWriter::Format format;
    format.width = FilmLayout::kWidth;
    format.height = FilmLayout::kHeight;
    format.framesPerSecond = FilmLayout::kFramesPerSecond;
    format.withSound = true;
    format.sampleRate = (int) FilmStage::kSampleRate;
    format.numChannels = FilmStage::kNumChannels;

    if (! film.getParentDirectory().createDirectory() || ! sound.getParentDirectory().createDirectory())
        return juce::Result::fail ("cannot make the folders for " + film.getFullPathName());

    FilmWriter writer (film, format);
    juce::AudioBuffer<float> track (FilmStage::kNumChannels, toSamples (script.getLength()));
    track.clear();

    FilmFrameMaker frames (script, stage);
    // Rounds up so the pictures last at least as long as the sound: 4.01 seconds gives 61 frames.
    // The tiny subtraction keeps a rounding error above a whole number from adding a frame.
    const auto frameCount = (int) std::ceil (script.getLength() * FilmLayout::kFramesPerSecond - 1.0e-9);
    int frameIndex = 0;

    for (size_t i = 0; i < script.scenes.size(); ++i)
    {
        const auto& scene = script.scenes[i];
        const auto start = script.getSceneStart (i);
        if (auto result = frames.enterScene (i); result.failed())
            return juce::Result::fail ("scene " + juce::String ((int) i + 1) + ": " + result.getErrorMessage());

        const int firstSample = toSamples (start);
        // The difference of two rounded positions, not a rounded length, so rounding errors don't
        // add up over the scenes. The last scene takes whatever samples are left.
        const int sceneSamples = (i + 1 == script.scenes.size() ? track.getNumSamples() : toSamples (start + scene.seconds))
                                 - firstSample;
        stage.renderSound (scene.notes, track, firstSample, sceneSamples);

        // frameIndex runs on across scenes, so no frame is made twice.
        for (; frameIndex < frameCount && script.findScene ((double) frameIndex / FilmLayout::kFramesPerSecond) == i; ++frameIndex)
        {
            juce::Image frame;
            if (auto result = frames.makeFrame ((double) frameIndex / FilmLayout::kFramesPerSecond - start, frame); result.failed())
                return result;
            // A scene's first frame is never a repeat, because enterScene clears screenDrawn.
            if (auto result = frames.repeatsLastFrame() ? writer.repeatFrame() : writer.addFrame (frame); result.failed())
                return result;
        }
    }

    if (auto result = writer.addSound (track); result.failed())
        return result;
    if (auto result = writer.finish(); result.failed())
        return result;

    // The MP3 comes from the same samples as the film's sound, and only once the film is finished.
    return FilmWriter::writeMp3 (sound, track, (int) FilmStage::kSampleRate);
}

juce::Result writeFilmDependencies (const juce::File& depfile, const juce::File& film, const juce::File& scriptFile,
                                    const FilmScript& script, const juce::File& contentFolder)
{
    // Writes one make rule with the film as its target, then the script and each content file on
    // continued lines.
    juce::String text = depfilePath (film) + ":";
    text << " \\\n  " << depfilePath (scriptFile);
    for (const auto& file : script.getContentFiles())
        text << " \\\n  " << depfilePath (contentFolder.getChildFile (file));
    text << "\n";

    if (depfile.getParentDirectory().createDirectory() && depfile.replaceWithText (text, false, false, "\n"))
        return juce::Result::ok();
    return juce::Result::fail ("cannot write " + depfile.getFullPathName());
}

} // namespace tonequill
