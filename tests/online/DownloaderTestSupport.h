#pragma once

// A downloader driven headless against the local web service. A recorder
// stands in for the row: it records into a real download record, as the row
// does, and keeps every call in order. The pack comes from the service's
// index with the test's options (so its items' addresses carry them too),
// and the information base points at the same prefix.

#include <functional>
#include "LocalWebService.h"
#include "OnlineTestSupport.h"
#include "online/DownloadFolders.h"
#include "online/DownloadRecord.h"
#include "online/Downloader.h"

namespace tonequill::test
{

/** Turns the message loop until the condition holds or the time is up. */
inline bool turnMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

/** The bytes of an entry of a fixture pack's archive, as the pack tool made it. */
inline juce::MemoryBlock fixtureEntry (const juce::String& packFolder, const juce::String& archive, const juce::String& entry)
{
    juce::ZipFile zip (juce::File (TONEQUILL_WEB_PACKS).getChildFile (packFolder).getChildFile (archive));
    juce::MemoryBlock bytes;
    if (const std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (zip.getIndexOfFileName (entry))); in != nullptr)
        in->readIntoMemoryBlock (bytes);
    else
        ADD_FAILURE() << "no entry " << entry << " in " << archive;
    return bytes;
}

class RecordingRow : public DownloaderOwner
{
public:
    DownloadRecord* record = nullptr;
    juce::XmlElement* entry = nullptr;
    juce::StringArray calls;      // "record <name>" and "status <status>", in order
    juce::StringArray statuses;

    void recordDownload (const DownloadJob& job) override
    {
        EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
        calls.add ("record " + job.name);
        if (record != nullptr && entry != nullptr)
        {
            EXPECT_TRUE (record->recordDownload (*entry, job));
        }
    }

    void setDownloadStatus (const juce::String& status) override
    {
        EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
        calls.add ("status " + status);
        statuses.add (status);
    }
};

class DownloaderTest : public OnlineTest
{
protected:
    const LocalWebService& service = LocalWebService::get();
    std::unique_ptr<DownloadRecord> record;
    RecordingRow row;
    std::unique_ptr<juce::XmlElement> index;
    juce::XmlElement* pack = nullptr;
    std::unique_ptr<Downloader> downloader;
    juce::String tag;   // the service prefix's tag of the case in hand

    void SetUp() override
    {
        OnlineTest::SetUp();
        ASSERT_TRUE (service.isRunning()) << service.whyNotRunning();
        setenv ("TONEQUILL_TIMEOUT_MS", "4000", 1);
        record = DownloadRecord::open();
        row.record = record.get();
    }

    void TearDown() override
    {
        downloader.reset();
        unsetenv ("TONEQUILL_INFO_BASE");
        unsetenv ("TONEQUILL_TIMEOUT_MS");
        OnlineTest::TearDown();
    }

    /** Every folder as new, with a new record, row and downloader, for the next case. */
    void startAfresh (const juce::String& caseTag)
    {
        downloader.reset();
        root.getChildFile ("system").deleteRecursively();
        root.getChildFile ("Documents").deleteRecursively();
        root.getChildFile ("user").deleteRecursively();
        record = DownloadRecord::open();
        row.calls.clear();
        row.statuses.clear();
        row.record = record.get();
        tag = caseTag;
    }

    /** The pack built from a fixture folder, from the service's index with these options. */
    void usePack (const juce::String& folder, const juce::String& options = {})
    {
        const auto base = service.base (options, tag);
        setenv ("TONEQUILL_INFO_BASE", base.toRawUTF8(), 1);
        index = parsePackIndex (juce::URL (base + "/scripts/app/infoRetriever.php").readEntireTextStream());
        ASSERT_NE (index, nullptr);

        pack = nullptr;
        for (auto* candidate : index->getChildIterator())
            if (getItemUrl (*candidate->getChildElement (0)->getChildElement (0)).contains ("/items/" + folder + "/"))
                pack = candidate;
        ASSERT_NE (pack, nullptr) << folder;

        row.entry = record->findEntry (pack->getStringAttribute ("name"));
        if (row.entry == nullptr)
            row.entry = record->createEntry (*pack);
    }

    juce::XmlElement& item (int group, int itemIndex) const
    {
        return *pack->getChildElement (group)->getChildElement (itemIndex);
    }

    void makeDownloader()
    {
        if (downloader == nullptr)
            downloader = std::make_unique<Downloader> (row);
        downloader->buildJobs (*pack, row.entry);
    }

    /** Waits for the run's status (the one after `before` statuses). */
    juce::String waitForStatus (int before)
    {
        EXPECT_TRUE (turnMessageLoopUntil ([&] { return row.statuses.size() > before; }, 60000)) << "the run did not end";
        return row.statuses.size() > before ? row.statuses[before] : juce::String();
    }

    /** One run, start to status. */
    juce::String runOnce()
    {
        makeDownloader();
        const auto before = row.statuses.size();
        downloader->start();
        return waitForStatus (before);
    }

    bool isRecorded (int group, int itemIndex) const
    {
        const auto* g = pack->getChildElement (group);
        return isItemRecorded (row.entry, g->getStringAttribute ("dir"), g->getStringAttribute ("path"),
                               item (group, itemIndex).getStringAttribute ("name"));
    }

    /** The service's requests of this case. */
    juce::Array<juce::var> requests() const
    {
        const auto entries = service.readLog (tag);
        return entries.isArray() ? *entries.getArray() : juce::Array<juce::var>();
    }

    /** GET requests for an archive, or for every item without one. */
    int countGets (const juce::String& archive = {}) const
    {
        int count = 0;
        for (const auto& request : requests())
        {
            const auto path = request["path"].toString();
            if (request["method"].toString() == "GET" && path.contains ("/items/")
                && (archive.isEmpty() || path.endsWith ("/" + archive)))
                ++count;
        }
        return count;
    }

    /** The lines of the last run's log, after its banner. */
    juce::StringArray lastRunLog() const
    {
        juce::StringArray lines;
        lines.addLines (getDownloadLogFolder().getChildFile (kDownloaderLogName).loadFileAsString());
        for (int i = lines.size(); --i >= 0;)
            if (lines[i].startsWith ("Log started: "))
            {
                lines.removeRange (0, i + 1);
                break;
            }
        lines.removeEmptyStrings();
        return lines;
    }

    /** Every file under the test's folders but the record and the user's own
        folder (settings, logs), relative to the test's root, sorted. */
    juce::StringArray filesWritten() const
    {
        juce::StringArray files;
        for (const auto& f : root.findChildFiles (juce::File::findFiles, true))
        {
            const auto path = f.getRelativePathFrom (root);
            if (! path.startsWith ("user/") && ! path.startsWith ("system/Tonequill/localDownloadRecord.xml"))
                files.add (path);
        }
        files.sort (false);
        return files;
    }
};

} // namespace tonequill::test
