// How long the main window's content takes to be ready: the content component
// built with its header, sidebar and lesson-pack box, laid out and painted
// once into an image. The pictures are decoded afresh for every build (the
// image cache is emptied first), as at the program's start.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <juce_gui_basics/juce_gui_basics.h>
#include "app/content/TopComponent.h"

namespace
{
    using namespace tonequill;

    /** JUCE's GUI support and empty data folders, once for the whole run. */
    struct ShellBenchSetUp
    {
        juce::ScopedJuceInitialiser_GUI juce;
        juce::TemporaryFile folder { "tonequill-bench" };

        ShellBenchSetUp()
        {
            folder.getFile().createDirectory();
            setenv ("TONEQUILL_SYSTEM_DATA", folder.getFile().getChildFile ("system").getFullPathName().toRawUTF8(), 1);
            setenv ("TONEQUILL_USER_DATA", folder.getFile().getChildFile ("user").getFullPathName().toRawUTF8(), 1);
        }

        ~ShellBenchSetUp()
        {
            folder.getFile().deleteRecursively();
        }
    };

    void BM_BuildMainWindow (benchmark::State& state)
    {
        static ShellBenchSetUp setUp;

        for (auto _ : state)
        {
            juce::ImageCache::releaseUnusedImages();

            TopComponent content (nullptr);
            content.cancelPendingUpdate();
            content.setUpSidebar();
            content.fitWindowToSidebar();

            juce::Image image (juce::Image::ARGB, content.getWidth(), content.getHeight(), true);
            juce::Graphics g (image);
            content.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (300, 300));
        }
    }
}

BENCHMARK (BM_BuildMainWindow)->Unit (benchmark::kMillisecond);
