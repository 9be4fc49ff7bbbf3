/*
 * Keeps the XML tree of installed items in memory and in step with its file and with the disk.
 * open builds the record from the file or starts an empty one; entries are then found or created,
 * reconciled, and extended as downloads finish. The public changes check the message thread first,
 * alter the tree through the private helpers and end in save, which writes the whole tree. The
 * functions that look up groups share recordedGroupMatches, so state, lookup and recording agree
 * on what belongs together.
 */
#include "DownloadRecord.h"

#include <cstdio>
#include "ServiceSettings.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "ui/alerts/MyAlertWindow.h"

namespace tonequill
{

namespace
{
    const juce::String legacyPathPart ("Application Support/Resources/");

    // jassert only speaks up in debug builds; in a release build the false result is what makes a
    // change refuse, so callers must test it.
    bool isOnMessageThread()
    {
        const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        jassert (onMessageThread);  // the record is the message thread's; post changes there
        return onMessageThread;
    }

    bool writeRecord (const juce::XmlElement& root, const juce::File& file)
    {
        // The default format: the "UTF-8" header, "\r\n" line ends, and a
        // temporary file that replaces the old one when it is complete.
        if (root.writeTo (file, juce::XmlElement::TextFormat()))
            return true;

        juce::Logger::writeToLog ("The download record " + file.getFullPathName() + " could not be written");
        return false;
    }

    int countChildrenTagged (const juce::XmlElement& parent, const char* tag)
    {
        int count = 0;
        for (auto* child : parent.getChildIterator())
            if (child->getTagName() == tag)
                ++count;
        return count;
    }

    // Returns the first match only. A group can hold a name more than once, because
    // appendInstallItem does not look for an existing element.
    juce::XmlElement* findInstallItem (const juce::XmlElement& group, const juce::String& name)
    {
        for (auto* item : group.getChildIterator())
            if (item->getTagName() == "installItem" && item->getStringAttribute ("name") == name)
                return item;
        return nullptr;
    }

    void copyAttributes (const juce::XmlElement& from, juce::XmlElement& to)
    {
        for (int i = 0; i < from.getNumAttributes(); ++i)
            to.setAttribute (from.getAttributeName (i), from.getAttributeValue (i));
    }

    void reportCreationError (const juce::String& error)
    {
        MyAlertWindow box (0, TRANS ("Sorry. There is a File error: "), "close",
                           error + ". " + TRANS ("Please contact ") + ServiceSettings::load().getSupportContact() + ".",
                           nullptr, "stay");
    }

    void reportUnreadable (const juce::File& movedTo)
    {
        const auto message = movedTo != juce::File()
            ? TRANS ("It was kept as ") + movedTo.getFileName()
                  + TRANS (". A new record was started, and the packs already installed will be found again.")
            : TRANS ("It could not be moved aside either, so it is left as it is and nothing will be recorded.");
        MyAlertWindow box (0, TRANS ("The download record could not be read"), "close", message, nullptr, "stay");
    }
}

// Only the recorded path is shortened: a recorded "Application Support/Resources/Lessons/A"
// matches the index path "Lessons/A".
bool recordedGroupMatches (const juce::XmlElement& recordedGroup, const juce::String& dir, const juce::String& path)
{
    return recordedGroup.getStringAttribute ("dir") == dir
           && recordedGroup.getStringAttribute ("path").replace (legacyPathPart, {}) == path;
}

juce::XmlElement* findRecordedGroup (const juce::XmlElement* recordEntry, const juce::String& dir,
                                     const juce::String& path)
{
    if (recordEntry != nullptr)
        for (auto* group : recordEntry->getChildIterator())
            if (group->getTagName() == "installGroup" && recordedGroupMatches (*group, dir, path))
                return group;

    return nullptr;
}

bool isItemRecorded (const juce::XmlElement* recordEntry, const juce::String& dir, const juce::String& path,
                     const juce::String& name)
{
    const auto* group = findRecordedGroup (recordEntry, dir, path);
    return group != nullptr && findInstallItem (*group, name) != nullptr;
}

// Compares counts, not item names, and does not return updateAvailable. For index groups of 2 and
// 3 items, recorded counts of 2 and 3 give installed, 2 and 2 give partial, and 0 and 0 give
// notDownloaded even though the entry exists.
PackState getPackState (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry)
{
    if (recordEntry == nullptr)
        return PackState::notDownloaded;

    // A differing number of groups rules out installed before any group is compared. In the entry
    // only "installGroup" children count, in the index pack every child element does.
    bool complete = countChildrenTagged (*recordEntry, "installGroup") == indexPack.getNumChildElements();
    for (auto* group : indexPack.getChildIterator())
    {
        if (! complete)
            break;
        const auto* recorded = findRecordedGroup (recordEntry, group->getStringAttribute ("dir"),
                                                  group->getStringAttribute ("path"));
        complete = recorded != nullptr
                   && countChildrenTagged (*recorded, "installItem") >= group->getNumChildElements();
    }

    if (complete)
        return PackState::installed;

    for (auto* group : recordEntry->getChildIterator())
        if (group->getTagName() == "installGroup" && countChildrenTagged (*group, "installItem") > 0)
            return PackState::partial;

    return PackState::notDownloaded;
}

juce::String formatRecordedSize (float megabytes)
{
    // JUCE's setAttribute (double) writes the shortest text that reads back;
    // the record has always held up to 20 significant digits.
    char text[40];
    // Widening exposes the float's own value: 12.5 is written as "12.5", but 0.1 as
    // "0.10000000149011611938".
    std::snprintf (text, sizeof (text), "%.20g", (double) megabytes);
    return text;
}

//==============================================================================
DownloadRecord::DownloadRecord (juce::File recordFile, std::unique_ptr<juce::XmlElement> recordRoot)
    : file (std::move (recordFile)), root (std::move (recordRoot))
{
}

juce::File DownloadRecord::ensureFile()
{
    const juce::File recordFile (contentFolder + "localDownloadRecord.xml");
    if (recordFile.exists())
        return recordFile;

    // The folder has to exist before the file can be written. A failure in either step is
    // reported, but does not stop the caller.
    if (const auto made = recordFile.getParentDirectory().createDirectory(); made.failed())
        reportCreationError (made.getErrorMessage());
    else if (! writeRecord (juce::XmlElement ("downloads"), recordFile))
        reportCreationError (TRANS ("The download record could not be written"));

    return recordFile;
}

std::unique_ptr<DownloadRecord> DownloadRecord::open()
{
    auto recordFile = ensureFile();
    auto parsed = readOutsideXmlFile (recordFile);

    if (parsed.root != nullptr && parsed.root->getTagName() == "downloads")
        return std::unique_ptr<DownloadRecord> (new DownloadRecord (recordFile, std::move (parsed.root)));

    // Reached for a missing, unparsable or wrongly tagged file, so the caller gets a usable object
    // in each of these cases.
    std::unique_ptr<DownloadRecord> record (new DownloadRecord (recordFile, std::make_unique<juce::XmlElement> ("downloads")));

    // If the file is missing even here, ensureFile could not create it. The record then stays
    // writable, and a later save tries again.
    if (recordFile.exists())
    {
        juce::Logger::writeToLog ("The download record cannot be read (" + parsed.refusal + ")");
        record->movedAside = moveAside (recordFile);
        reportUnreadable (record->movedAside);

        // ensureFile returns at once while a file stands at that path, so the new empty file can
        // only be made after the old one has moved.
        if (record->movedAside != juce::File())
            ensureFile();
        else
            record->writable = false;   // never write over the file it could not read
    }

    return record;
}

juce::XmlElement* DownloadRecord::findEntry (const juce::String& packName) const
{
    for (auto* entry : root->getChildIterator())
        if (entry->getStringAttribute ("name") == packName)
            return entry;
    return nullptr;
}

// Changes only the tree; saving is left to the caller, so that reconcileAll can add many entries
// and write the file once.
juce::XmlElement& DownloadRecord::addEntry (const juce::XmlElement& indexPack)
{
    auto* entry = root->createNewChildElement ("item");
    copyAttributes (indexPack, *entry);

    for (auto* group : indexPack.getChildIterator())
        copyAttributes (*group, *entry->createNewChildElement ("installGroup"));

    return *entry;
}

juce::XmlElement* DownloadRecord::createEntry (const juce::XmlElement& indexPack)
{
    if (! isOnMessageThread())
        return nullptr;

    auto& entry = addEntry (indexPack);
    // The result is not looked at: the entry is in the tree even if the write failed. The tree
    // owns it, and the returned pointer holds until the entry is removed.
    save();
    return &entry;
}

// Without a matching group nothing is added. Otherwise the group's item count, which getPackState
// compares with the index, grows by one with each call.
void DownloadRecord::appendInstallItem (juce::XmlElement& recordEntry, const DownloadJob& job)
{
    if (auto* group = findRecordedGroup (&recordEntry, job.dir, job.path))
    {
        auto* item = group->createNewChildElement ("installItem");
        item->setAttribute ("name", job.name);
        item->setAttribute ("url", job.url);
        item->setAttribute ("size", formatRecordedSize (job.sizeMegabytes));
    }
}

bool DownloadRecord::recordDownload (juce::XmlElement& recordEntry, const DownloadJob& job)
{
    if (! isOnMessageThread())
        return false;

    appendInstallItem (recordEntry, job);
    return save();
}

void DownloadRecord::notePackListed (const juce::String& packName)
{
    juce::XmlElement* tracker = nullptr;
    // The tag is matched without regard to case, so a tracker spelled in another case is reused
    // and no second one is added.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("NewPackTracker"))
        {
            tracker = child;
            break;
        }

    if (tracker == nullptr)
        tracker = root->createNewChildElement ("NewPackTracker");

    for (auto* pack : tracker->getChildIterator())
        if (pack->getTagName() == "pack" && pack->getStringAttribute ("name") == packName)
            return;

    tracker->createNewChildElement ("pack")->setAttribute ("name", packName);
}

void DownloadRecord::reconcileEntry (juce::XmlElement& recordEntry, const juce::XmlElement& indexPack)
{
    for (auto* group : indexPack.getChildIterator())
    {
        for (auto* item : group->getChildIterator())
        {
            auto job = DownloadJob::of (*group, *item);
            const auto place = resolveItemPlace (job.getAddress());
            // Without an accepted place there is nothing to look for on disk, so the item's
            // recorded state is neither added to nor dropped.
            if (! place.isAccepted())
            {
                juce::Logger::writeToLog ("Pack " + indexPack.getStringAttribute ("name") + ", item " + job.name
                                          + " is left alone: " + place.refusal);
                continue;
            }

            auto* recordedGroup = findRecordedGroup (&recordEntry, job.dir, job.path);
            const bool listed = recordedGroup != nullptr && findInstallItem (*recordedGroup, job.name) != nullptr;
            const bool onDisk = place.location.exists();

            if (onDisk && ! listed)
            {
                job.alreadyInstalled = true;
                appendInstallItem (recordEntry, job);
            }
            else if (! onDisk && listed)
            {
                // listed guarantees that recordedGroup is not null here. The loop removes every
                // element of that name, because a leftover duplicate would keep the missing item
                // counted as installed.
                while (auto* gone = findInstallItem (*recordedGroup, job.name))
                    recordedGroup->removeChildElement (gone, true);
            }
        }
    }

    notePackListed (indexPack.getStringAttribute ("name"));
}

bool DownloadRecord::reconcile (juce::XmlElement& recordEntry, const juce::XmlElement& indexPack)
{
    if (! isOnMessageThread())
        return false;

    reconcileEntry (recordEntry, indexPack);
    return save();
}

bool DownloadRecord::reconcileAll (const juce::XmlElement& index)
{
    if (! isOnMessageThread())
        return false;

    for (auto* pack : index.getChildIterator())
    {
        const auto name = pack->getStringAttribute ("name");
        if (name == "The Groundwork")
            continue;

        auto* entry = findEntry (name);
        reconcileEntry (entry != nullptr ? *entry : addEntry (*pack), *pack);
    }

    return save();
}

bool DownloadRecord::removeEntry (juce::XmlElement* recordEntry)
{
    // The entry must be a direct child of the root; one nested deeper or belonging to another tree
    // is refused, not deleted.
    if (! isOnMessageThread() || recordEntry == nullptr || ! root->containsChildElement (recordEntry))
        return false;

    // Passing true deletes the element, so pointers to the entry or into its groups must not be
    // used afterwards, even when save then returns false.
    root->removeChildElement (recordEntry, true);
    return save();
}

// A false result leaves the changes in the tree. The next successful save writes them too, since
// it writes the tree as a whole.
bool DownloadRecord::save()
{
    if (! isOnMessageThread() || ! writable)
        return false;

    return writeRecord (*root, file);
}

} // namespace tonequill
