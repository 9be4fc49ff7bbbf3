#pragma once

// A film's script: the scenes of one of the course's films, in the order
// they play. A script is a small XML document in the repository:
//
//     <film>
//       <scene seconds="4" screen="synth" patch="Vireon/Presets/Init"
//              caption="Turn the cutoff knob down and the sound grows dark."
//              highlight="cutoff" view="filterLabel cutoff res"
//              notes="0 C3 1.5; 2 C3 1.5"/>
//       ...
//     </film>
//
// Every scene gives:
//   seconds    its length (0.5 to 30);
//   caption    the words shown under the picture (at most two lines);
//   screen     which of the program's screens the picture shows (FilmScreens.h);
//   patch      the preset file the synth plays and the panel shows, relative to
//              the content folder; a scene without one keeps the scene before's,
//              so the first scene must name one;
//   highlight  the places marked on the picture, by name: the screen's own
//              places or the panel's controls and captions (optional);
//   view       the places the picture zooms to; the whole screen when absent;
//   notes      the notes the synth plays, a note list (NoteList.h) whose beats
//              are seconds from the scene's start; each ends within the scene.
// A screen may take attributes of its own (a title, the words of a button...),
// which FilmScreens.h lists; any other attribute is refused, so that a typing
// mistake cannot go unnoticed.
//
// The script comes from the repository but is read like any document from
// outside: through the hardened reader, and every value checked.
//
// Plain data and pure functions, but for the file reader; any thread.

#include <vector>
#include <juce_core/juce_core.h>
#include "NoteList.h"

namespace tonequill
{

struct FilmScene
{
    double seconds = 0.0;
    juce::String caption;
    juce::String screen;
    juce::String patch;                 // relative to the content folder
    juce::StringArray highlights;
    juce::StringArray view;
    NoteList notes;                     // beats are seconds
    juce::StringPairArray settings;     // the screen's own attributes

    /** A screen attribute, or the fallback when the scene does not give it. */
    juce::String getSetting (const juce::String& name, const juce::String& fallback = {}) const;
};

struct FilmScript
{
    static constexpr double kShortestScene = 0.5;
    static constexpr double kLongestScene = 30.0;

    std::vector<FilmScene> scenes;

    /** Seconds from the film's start to the scene's. */
    double getSceneStart (size_t index) const;

    double getLength() const { return getSceneStart (scenes.size()); }

    /** The scene playing at a time (the last one from its end on). */
    size_t findScene (double seconds) const;

    /** Every file of the content folder that the film is made from, relative
        to it: the patches and the screens' own files (a course map), each once. */
    juce::StringArray getContentFiles() const;
};

/** Reads a script's text; a failure says which scene and what is wrong and
    leaves the script as it was. */
juce::Result parseFilmScript (const juce::String& text, FilmScript& script);

/** Reads a script file (see parseFilmScript). */
juce::Result readFilmScript (const juce::File& file, FilmScript& script);

} // namespace tonequill
