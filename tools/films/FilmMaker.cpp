// Build-time maker of the course's films: reads a film script (FilmScript.h)
// and makes the film with its MP3 sound track from the content folder's
// patches, painting the program's own synth panel and screens and playing
// the program's own engine. Needs no display and no audio device.
//
// Usage: tonequill_film_maker <script> <content folder> <film.mp4> <sound.mp3> [<depfile>]
//
// The depfile, when named, lists what the film is made from (the script and
// the content files it names), so that the build makes the film again when
// any of them changes.

#include <cstdlib>
#include <iostream>
#include <juce_gui_basics/juce_gui_basics.h>
#include "FilmProduction.h"
#include "FilmStage.h"

int main (int argc, char** argv)
{
    using namespace tonequill;

    const auto fail = [] (const juce::String& message)
    {
        std::cerr << "tonequill_film_maker: " << message << std::endl;
        return 1;
    };

    if (argc != 5 && argc != 6)
        return fail ("usage: tonequill_film_maker <script> <content folder> <film.mp4> <sound.mp3> [<depfile>]");

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto scriptFile = here.getChildFile (argv[1]);
    const auto content = here.getChildFile (argv[2]);
    const auto film = here.getChildFile (argv[3]);
    const auto sound = here.getChildFile (argv[4]);

    FilmScript script;
    if (auto result = readFilmScript (scriptFile, script); result.failed())
        return fail (result.getErrorMessage());

    // JUCE takes a missing DISPLAY for ":0.0" and connects to whatever X
    // server is there: on a shared build machine another process's, which
    // may go away in the middle of a film and take this tool down with it.
    // Nothing here needs a display, so the tool names one that cannot exist.
    setenv ("DISPLAY", ":none", 1);
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Result made = juce::Result::ok();
    {
        FilmStage stage (content);
        made = makeFilm (script, stage, film, sound);
    }
    if (made.failed())
        return fail (scriptFile.getFileName() + ": " + made.getErrorMessage());

    if (argc == 6)
        if (auto result = writeFilmDependencies (here.getChildFile (argv[5]), film, scriptFile, script, content); result.failed())
            return fail (result.getErrorMessage());

    return 0;
}
