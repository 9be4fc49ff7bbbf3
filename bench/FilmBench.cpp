// Making one course film from its script, as one build step makes it: the
// stage with its engine, every frame painted and composed, the engine's
// sound, and both encodings (the film and its MP3 track). The film is an
// 8-second help video of the course, made from the build's content folder.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "FilmProduction.h"
#include "FilmStage.h"

static void BM_MakeFilm (benchmark::State& state)
{
    using namespace tonequill;
    static juce::ScopedJuceInitialiser_GUI juce;

    const juce::File content (TONEQUILL_CONTENT_DIR);
    const juce::File scriptFile (TONEQUILL_FILM_SCRIPTS "/Help Videos/Chal2.xml");
    const juce::TemporaryFile film (".mp4"), sound (".mp3");

    for (auto _ : state)
    {
        FilmScript script;
        if (readFilmScript (scriptFile, script).failed())
            return state.SkipWithError ("the film's script does not read");

        FilmStage stage (content);
        if (makeFilm (script, stage, film.getFile(), sound.getFile()).failed())
            return state.SkipWithError ("the film is not made (is the content built?)");
    }

    state.counters["filmSeconds"] = 8.0;
}
BENCHMARK (BM_MakeFilm)->Unit (benchmark::kMillisecond);
