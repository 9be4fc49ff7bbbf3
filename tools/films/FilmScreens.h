#pragma once

// The screens a film can show, each drawn at its own size the way the
// program lays it out: the synth host itself (painted by the program's own
// classes), and the screens around it drawn with juce::Graphics from the
// program's embedded pictures, the push buttons of the picture generator and
// the embedded faces.
//
//   screen          size       its own attributes
//   title           640 x 300  title, subtitle
//   synth           645 x 454  -
//   standalone      652 x 561  preset (the name in the preset box; else the patch's)
//   demonstration   652 x 561  lesson
//   challenge       652 x 561  lesson, button (START, SUBMIT, NEXT or FINISH),
//                              showing (mine or hidden), cover (none, hidden or scored)
//   result          652 x 561  lesson, stars (0 to 3)
//   quiz            652 x 561  lesson, question, answers ("a|b|c|d"), chosen, answer,
//                              audio ("false" for a question without sound)
//   home            992 x 650  course (a course map in the content folder), current
//                              (the next lesson's name: those before it are shown
//                              passed; a name of no lesson shows the course finished)
//
// Each drawing also names the places a scene may highlight or zoom to: the
// screen's own (its buttons by their component names) and, on screens that
// hold the synth host, every place of the host (FilmStage::findHostPlace).
//
// The message thread of the film maker.

#include <functional>
#include <map>
#include <vector>
#include <juce_graphics/juce_graphics.h>

namespace tonequill
{

class FilmStage;
struct FilmScene;

/** A screen as a scene shows it, at the screen's own size. */
struct FilmScreenPicture
{
    juce::Image image;
    std::map<juce::String, juce::Rectangle<int>> places;

    /** On screens that hold the synth host: its places, moved to where it sits. */
    std::function<juce::Rectangle<int> (const juce::String&)> findHostPlace;

    /** A place by name, the screen's own before the host's, or an empty rectangle. */
    juce::Rectangle<int> find (const juce::String& name) const;

    /** Draws the synth host with these keys held, its top-left corner at the
        origin, and makes its places the picture's. The stage must outlive
        the picture. */
    void showHost (FilmStage& stage, juce::Graphics& g, juce::Point<int> origin, const std::vector<int>& heldNotes);
};

using DrawFilmScreen = FilmScreenPicture (*) (const FilmScene&, FilmStage&, const std::vector<int>& heldNotes);

/** An attribute of its own that a scene may give a screen. */
struct FilmScreenSetting
{
    FilmScreenSetting (const char* settingName, juce::StringArray allowedValues = {}, bool isContentFile = false)
        : name (settingName), choices (std::move (allowedValues)), namesContentFile (isContentFile) {}

    const char* name;
    juce::StringArray choices;         // the values it may take; any when empty
    bool namesContentFile;             // its value is a path in the content folder
};

struct FilmScreen
{
    const char* name;
    std::vector<FilmScreenSetting> settings;
    bool showsKeyboard;                // held notes change its picture
    DrawFilmScreen draw;

    /** The setting of that name, or null. */
    const FilmScreenSetting* findSetting (const juce::String& settingName) const;
};

/** The screen of that name, or null. */
const FilmScreen* findFilmScreen (const juce::String& name);

// The drawing of each screen, in FilmScreens.cpp and FilmLessonScreens.cpp.
FilmScreenPicture drawTitleScreen (const FilmScene&, FilmStage&, const std::vector<int>&);
FilmScreenPicture drawSynthScreen (const FilmScene&, FilmStage&, const std::vector<int>&);
FilmScreenPicture drawStandaloneScreen (const FilmScene&, FilmStage&, const std::vector<int>&);
FilmScreenPicture drawHomeScreen (const FilmScene&, FilmStage&, const std::vector<int>&);
FilmScreenPicture drawDemonstrationScreen (const FilmScene&, FilmStage&, const std::vector<int>&);
FilmScreenPicture drawChallengeScreen (const FilmScene&, FilmStage&, const std::vector<int>&);
FilmScreenPicture drawResultScreen (const FilmScene&, FilmStage&, const std::vector<int>&);
FilmScreenPicture drawQuizScreen (const FilmScene&, FilmStage&, const std::vector<int>&);

} // namespace tonequill
