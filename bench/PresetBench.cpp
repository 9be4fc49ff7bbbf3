// Loading a preset: the document read from disk through the outside-XML
// reader, put on a synth panel (68 controls with their side effects and
// match checks) and handed to the engine, which applies it as its next
// block would. Stepping through presets has to feel instant.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "engine/audio/SynthAudioSourceLoader.h"
#include "synthpanel/PresetDocument.h"
#include "synthpanel/PresetLoader.h"
#include "synthpanel/SynthComponent.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace
{
    using namespace tonequill;

    std::array<double, kNumParameters> benchPatch (bool bright)
    {
        std::array<double, kNumParameters> p {};
        p[Param::osc1On] = 1;   p[Param::osc1Wave] = 1;  p[Param::osc2Wave] = bright ? 1 : 4;  p[Param::subWave] = 2;
        p[Param::osc2On] = bright ? 1 : 0;  p[Param::osc2Fine] = 9;  p[Param::oscMix] = 0.5;
        p[Param::osc1PW] = 0.5; p[Param::osc2PW] = 0.25f; p[Param::subVol] = -82; p[Param::noise] = -82;
        p[Param::filterType] = 1; p[Param::cutoff] = bright ? 0.67f : 0.38f; p[Param::res] = 0.369f;
        p[Param::fEnvAmt] = 0.5; p[Param::dFilEnv] = 375; p[Param::sAmpEnv] = 1; p[Param::rAmpEnv] = 188;
        p[Param::mEnvDest] = 1; p[Param::lfoMono] = 1; p[Param::lfoWave] = 2; p[Param::lfoRate] = 3; p[Param::lfoDest] = 1;
        p[Param::poly] = bright ? 1 : 0; p[Param::mono] = bright ? 0 : 1; p[Param::voiceCount] = bright ? 4 : 1;
        p[Param::mwDest] = 1; p[Param::velDest] = bright ? 3 : 1; p[Param::pbRange] = 3; p[Param::unisonVoice] = 1;
        p[Param::unisonDetune] = 0.09f; p[Param::mainVol] = -6; p[Param::delayTime] = 3; p[Param::delayMix] = bright ? 0.3f : 0;
        p[Param::reverbSize] = 0.7f; p[Param::reverbMix] = 0.2f;
        return p;
    }

    void BM_LoadPreset (benchmark::State& state)
    {
        static juce::ScopedJuceInitialiser_GUI juce;
        SynthLookAndFeel lookAndFeel;
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        {
            juce::MidiKeyboardState keyboard;
            auto engine = SynthAudioSourceLoader::buildEngine (44100.0, &keyboard, nullptr);
            SynthComponent panel (engine.get());
            PresetLoader loader (&panel, engine.get());

            const juce::TemporaryFile first, second;
            writePresetFile (first.getFile(), makePresetAttributes (benchPatch (true)));
            writePresetFile (second.getFile(), makePresetAttributes (benchPatch (false)));
            const juce::String paths[] { first.getFile().getFullPathName(), second.getFile().getFullPathName() };

            int step = 0;
            for (auto _ : state)
            {
                // Alternate, so that every load changes every control it can.
                benchmark::DoNotOptimize (loader.loadPresetFile (paths[step++ & 1]));
                engine->applyParameterChanges();
            }
        }

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
}

BENCHMARK (BM_LoadPreset)->Unit (benchmark::kMillisecond);
