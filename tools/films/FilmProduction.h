#pragma once

// Making a course film from its script: scene by scene, the stage takes the
// scene's patch, the engine renders the scene's notes and the frames are
// composed; FilmWriter encodes pictures and sound into the film and writes
// the same sound as its MP3 sound track. The film and its track last as long
// as the script, to the sample.
//
// The film maker's thread, which owns the stage.

#include <vector>
#include <juce_graphics/juce_graphics.h>
#include "FilmLayout.h"
#include "FilmScript.h"

namespace tonequill
{

class FilmStage;

/** The frames of one script, scene by scene: a scene's screen is drawn and
    composed once for every set of keys its notes hold down, its highlights
    marked again for each step of their fade, and a frame that is the same
    as the one before is that one again. */
class FilmFrameMaker
{
public:
    /** Neither is owned; both must outlive the maker. */
    FilmFrameMaker (const FilmScript& script, FilmStage& stage);

    /** Puts the scene's patch on the stage, for its pictures and its sound.
        Fails for a patch that is missing or no preset. */
    juce::Result enterScene (size_t index);

    /** The frame at a time within the scene entered last. Fails for a view
        or highlight that names no place of the screen. */
    juce::Result makeFrame (double secondsIntoScene, juce::Image& frame);

    /** Whether the last frame made is the one made before it, again. */
    bool repeatsLastFrame() const noexcept { return repeated; }

    /** The keys the scene's notes hold down at a time within it, lowest first. */
    static std::vector<int> findHeldNotes (const FilmScene& scene, double secondsIntoScene);

private:
    const FilmScript& script;
    FilmStage& stage;
    size_t sceneIndex = 0;
    juce::String shownPatch;

    // The screen of the scene entered last, for the held keys it was drawn
    // with, and the frame it makes before any highlight is marked.
    bool screenDrawn = false;
    std::vector<int> screenNotes;
    FilmScreenPicture screen;
    juce::Rectangle<float> view;
    juce::Array<juce::Rectangle<int>> highlights;
    juce::Image plainFrame;

    // The last frame, the highlight step it was composed at, and whether it
    // is the frame before it again.
    juce::Image lastFrame;
    int lastStep = -1;
    bool repeated = false;

    JUCE_DECLARE_NON_COPYABLE (FilmFrameMaker)
};

/** Makes the film and then its MP3 sound track, each written through a
    temporary file. A failure says why; a film that fails is not written. */
juce::Result makeFilm (const FilmScript& script, FilmStage& stage, const juce::File& film, const juce::File& sound);

/** The depfile of a film's build step: the film depends on its script and
    on every file of the content folder the script names. */
juce::Result writeFilmDependencies (const juce::File& depfile, const juce::File& film, const juce::File& scriptFile,
                                    const FilmScript& script, const juce::File& contentFolder);

} // namespace tonequill
