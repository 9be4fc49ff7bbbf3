// Installing one item as the download thread does once its archive has
// arrived: the archive's SHA-256 against the index's, the checks of every
// entry, the unpacking into a staging folder and the move into place. The
// archive is made by the pack tool, as the maker's are: 20 MB of films
// (stored) and a lesson's text files (deflated), read from a local file.
// Each iteration installs into an empty destination; emptying it is not timed.
//
// MB/s counts the archive's bytes (10^6 a megabyte) per second of wall time.

#include <benchmark/benchmark.h>
#include "PackBuilder.h"
#include "online/ArchiveCheck.h"
#include "online/ItemInstaller.h"

using namespace tonequill;

namespace
{
    constexpr int kLessonFiles = 40;

    /** A pack source of one item: three films and the lesson files. */
    void writePackSource (const juce::File& source)
    {
        source.createDirectory();
        source.getChildFile ("pack.xml").replaceWithText (R"(
            <pack name="Bench Pack" displayName="Bench Pack" description="Twenty megabytes of films." version="1">
              <group dir="library" path="Demonstrations">
                <item name="Bench Pack" source="lessons">
                  <generate path="Bench Pack/Launch.mp4" bytes="8000000" seed="1"/>
                  <generate path="Bench Pack/01 Level/01 Lesson/Demo.mp4" bytes="6000000" seed="2"/>
                  <generate path="Bench Pack/01 Level/02 Lesson/Demo.mp4" bytes="6000000" seed="3"/>
                </item>
              </group>
            </pack>)");

        for (int i = 0; i < kLessonFiles; ++i)
            source.getChildFile ("lessons/Bench Pack/01 Level/Lesson " + juce::String (i) + "/Index.xml")
                .create();
        for (const auto& file : source.getChildFile ("lessons").findChildFiles (juce::File::findFiles, true))
            file.replaceWithText (juce::String::repeatedString ("<patch cutoff=\"0.5\" resonance=\"0.25\"/>\n", 200));
    }
}

static void BM_InstallItem (benchmark::State& state)
{
    const juce::TemporaryFile folder;
    const auto root = folder.getFile();
    writePackSource (root.getChildFile ("source"));
    const auto built = buildPack (root.getChildFile ("source"), root.getChildFile ("packs"), "https://bench.test");
    if (built.indexElement == nullptr)
    {
        state.SkipWithError (built.error.toRawUTF8());
        return;
    }

    const auto* item = built.indexElement->getChildElement (0)->getChildElement (0);
    const auto archive = root.getChildFile ("packs").getChildFile (item->getStringAttribute ("url").fromLastOccurrenceOf ("/", false, false));
    const auto sha256 = item->getStringAttribute ("sha256");
    const auto downloads = root.getChildFile ("content/.downloads");
    const auto destination = root.getChildFile ("content/Demonstrations");
    downloads.createDirectory();

    for (auto _ : state)
    {
        state.PauseTiming();
        destination.deleteRecursively();
        state.ResumeTiming();

        if (! matchesSha256 (archive, sha256))
            state.SkipWithError ("the archive's checksum does not match");
        const auto check = checkArchive (archive, downloads, destination);
        if (! check.isAccepted())
            state.SkipWithError (check.refusal.toRawUTF8());
        else if (const auto installed = installCheckedArchive (check, destination, downloads); ! installed.isInstalled())
            state.SkipWithError (installed.error.toRawUTF8());
    }

    state.counters["MB/s"] = benchmark::Counter ((double) archive.getSize() / 1.0e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.counters["archiveMB"] = (double) archive.getSize() / 1.0e6;
    root.deleteRecursively();
}
BENCHMARK (BM_InstallItem)->Unit (benchmark::kMillisecond)->UseRealTime();
