// Opening the download list: the record is read, and every pack's entry is
// reconciled with the disk and saved, on the message thread, before the
// window shows. 30 packs of 20 items in two groups; half of each pack's items
// are on disk. The record starts each run as a user would have it after a
// while: half of what is on disk recorded, plus records of items that were
// deleted by hand, so both the recording and the dropping are measured.
//
// /rowsSave:1 saves after each pack, as rows built one by one do;
// /rowsSave:0 reconciles the whole index and saves once (reconcileAll).

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <juce_gui_basics/juce_gui_basics.h>
#include "app/settings/ProgramValues.h"
#include "online/DownloadRecord.h"

using namespace tonequill;

namespace
{
    constexpr int kPacks = 30, kGroups = 2, kItemsPerGroup = 10;

    juce::String itemName (int pack, int group, int item)
    {
        return juce::String::formatted ("Pack %02d Part %d Item %02d", pack, group, item);
    }

    const char* groupPath (int group) { return group == 0 ? "Challenges" : "Demonstrations"; }

    std::unique_ptr<juce::XmlElement> makeIndex()
    {
        auto index = std::make_unique<juce::XmlElement> ("packs");
        for (int p = 0; p < kPacks; ++p)
        {
            auto* pack = index->createNewChildElement ("pack");
            pack->setAttribute ("name", juce::String::formatted ("Pack %02d", p));
            pack->setAttribute ("displayName", juce::String::formatted ("Pack %02d", p));
            pack->setAttribute ("description", "A pack of twenty items for the benchmark, described at some length.");
            pack->setAttribute ("version", 1);

            for (int g = 0; g < kGroups; ++g)
            {
                auto* group = pack->createNewChildElement ("group");
                group->setAttribute ("dir", "library");
                group->setAttribute ("path", groupPath (g));

                for (int i = 0; i < kItemsPerGroup; ++i)
                {
                    auto* item = group->createNewChildElement ("item");
                    item->setAttribute ("name", itemName (p, g, i));
                    item->setAttribute ("url", "https://packs.test/items/" + juce::URL::addEscapeChars (itemName (p, g, i), false) + ".zip");
                    item->setAttribute ("size", "12.5");
                }
            }
        }
        return index;
    }

    /** Half of what is on disk (the even items) recorded, and the items 1 and 3,
        which are not on disk, recorded as well. */
    std::unique_ptr<juce::XmlElement> makeRecord (const juce::XmlElement& index)
    {
        auto record = std::make_unique<juce::XmlElement> ("downloads");
        for (auto* pack : index.getChildIterator())
        {
            auto* entry = record->createNewChildElement ("item");
            for (int a = 0; a < pack->getNumAttributes(); ++a)
                entry->setAttribute (pack->getAttributeName (a), pack->getAttributeValue (a));

            for (auto* group : pack->getChildIterator())
            {
                auto* recorded = entry->createNewChildElement ("installGroup");
                recorded->setAttribute ("dir", group->getStringAttribute ("dir"));
                recorded->setAttribute ("path", group->getStringAttribute ("path"));

                int i = 0;
                for (auto* item : group->getChildIterator())
                {
                    if (i % 4 == 0 || i == 1 || i == 3)
                    {
                        auto* installed = recorded->createNewChildElement ("installItem");
                        installed->setAttribute ("name", item->getStringAttribute ("name"));
                        installed->setAttribute ("url", item->getStringAttribute ("url"));
                        installed->setAttribute ("size", formatRecordedSize (12.5f * 1.04f));
                    }
                    ++i;
                }
            }
        }
        return record;
    }
}

static void BM_ReconcileDownloadRecord (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI juce;   // this thread is the message thread
    const juce::TemporaryFile folder;
    setenv ("TONEQUILL_SYSTEM_DATA", folder.getFile().getChildFile ("system").getFullPathName().toRawUTF8(), 1);
    initialiseProgramFolders();

    const auto index = makeIndex();
    const juce::File content (contentFolder);
    for (int p = 0; p < kPacks; ++p)
        for (int g = 0; g < kGroups; ++g)
            for (int i = 0; i < kItemsPerGroup; i += 2)
                content.getChildFile (groupPath (g)).getChildFile (itemName (p, g, i)).createDirectory();

    const auto startingRecord = makeRecord (*index);
    const auto recordFile = content.getChildFile ("localDownloadRecord.xml");

    for (auto _ : state)
    {
        state.PauseTiming();
        startingRecord->writeTo (recordFile);
        state.ResumeTiming();

        auto record = DownloadRecord::open();
        if (state.range (0) == 0)
        {
            if (! record->reconcileAll (*index))
                state.SkipWithError ("the record could not be reconciled");
        }
        else
        {
            for (auto* pack : index->getChildIterator())
            {
                auto* entry = record->findEntry (pack->getStringAttribute ("name"));
                if (entry == nullptr)
                    entry = record->createEntry (*pack);
                if (entry == nullptr || ! record->reconcile (*entry, *pack))
                    state.SkipWithError ("the record could not be reconciled");
            }
        }
        benchmark::DoNotOptimize (record->getRoot().getNumChildElements());
    }

    state.counters["recordBytes"] = (double) recordFile.getSize();
    folder.getFile().deleteRecursively();
    unsetenv ("TONEQUILL_SYSTEM_DATA");
}
BENCHMARK (BM_ReconcileDownloadRecord)->ArgName ("rowsSave")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
