// How long opening the standalone synth takes, from the switch request to the
// screen shown with its engine loaded and its first preset on the panel: the
// screen and its host built, the engine built on its loader thread, both
// 60 ms polls answered, the panel built and "LEAD Cascading Sync" loaded. The
// content component plays into a fake output device, which needs no sound
// card and runs no audio thread; the factory presets are the build's own.
// Opening a screen has to feel instant.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <juce_gui_basics/juce_gui_basics.h>
#include "../tests/app/devices/FakeAudioDevices.h"
#include "app/content/TopComponent.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/SettingsDocuments.h"

namespace
{
    using namespace tonequill;

    void BM_OpenStandalone (benchmark::State& state)
    {
        static juce::ScopedJuceInitialiser_GUI juce;
        juce::TemporaryFile userFolder { "tonequill-bench" };
        userFolder.getFile().createDirectory();
        setenv ("TONEQUILL_SYSTEM_DATA", TONEQUILL_CONTENT_DIR, 1);
        setenv ("TONEQUILL_USER_DATA", userFolder.getFile().getFullPathName().toRawUTF8(), 1);

        {
            TopComponent content (nullptr);
            content.cancelPendingUpdate();
            content.firstRun = content.loadLastUser = content.newUser = false;
            test::useFakeType (content.deviceManager, { { "Stereo Out", 2 } });
            initialiseDeviceManager (content.deviceManager, nullptr);

            for (auto _ : state)
            {
                content.setModule (standaloneModule, false);

                while (moduleLoading)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

                state.PauseTiming();
                content.setModule (homeModule, false);

                while (moduleLoading)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

                state.ResumeTiming();
            }
        }

        releaseSettingsDocuments();
        userFolder.getFile().deleteRecursively();
    }
}

BENCHMARK (BM_OpenStandalone)->Unit (benchmark::kMillisecond)->UseRealTime();
