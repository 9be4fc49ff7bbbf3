#pragma once

// The local download record "localDownloadRecord.xml" in the content folder:
// which items of which packs are installed. Its tags are fixed:
//
//   <downloads>
//     <item name=... (every attribute of the pack's index element)>
//       <installGroup dir=... path=... (every attribute of the index group)>
//         <installItem name=... url=... size=.../>      one per installed item
//     <NewPackTracker>
//       <pack name=.../>                                 one per pack ever listed
//
// The download list holds one DownloadRecord; its rows keep pointers to their
// entries. The tree is changed and saved on the message thread only: every
// change checks that and refuses otherwise (a download thread posts its
// recordings to the message thread). Each change rewrites the whole file
// through a temporary file and a rename.
//
// A record file that does not parse is moved aside to
// "localDownloadRecord.xml.corrupt", reported once, and a fresh record is
// started; the reconciliation then records again what is on disk. It is never
// overwritten in place.
//
// A recorded group belongs to an index group when their `dir` are equal and
// their `path` are equal once every "Application Support/Resources/" is
// removed from the recorded one (records of older releases used longer
// paths). That one rule decides a pack's state, which items are already
// installed, where a download is recorded and what the reconciliation finds.

#include <memory>
#include <juce_core/juce_core.h>
#include "PackIndex.h"

namespace tonequill
{

/** A pack's state as its row shows it. */
enum class PackState { notDownloaded = 0, partial = 1, installed = 2, updateAvailable = 3 };

/** Whether a recorded "installGroup" belongs to an index group of that dir and path. */
bool recordedGroupMatches (const juce::XmlElement& recordedGroup, const juce::String& dir, const juce::String& path);

/** The entry's first "installGroup" that belongs to dir and path, or null. */
juce::XmlElement* findRecordedGroup (const juce::XmlElement* recordEntry, const juce::String& dir,
                                     const juce::String& path);

/** Whether the entry lists an item of that name in the group of dir and path. */
bool isItemRecorded (const juce::XmlElement* recordEntry, const juce::String& dir, const juce::String& path,
                     const juce::String& name);

/** installed when every index group has its recorded group with at least as
    many items (and the entry has as many groups as the pack); partial when
    any item is recorded; else notDownloaded. No entry: notDownloaded. */
PackState getPackState (const juce::XmlElement& indexPack, const juce::XmlElement* recordEntry);

/** "%.20g" of the size widened to double: the record's number form. */
juce::String formatRecordedSize (float megabytes);

//==============================================================================
class DownloadRecord
{
public:
    /** contentFolder + "localDownloadRecord.xml", created with an empty
        "downloads" root when missing. When it cannot be created the user is
        told with the file-error message, and the file is returned all the same. */
    static juce::File ensureFile();

    /** Ensures the file and reads it. A file that does not parse, or whose
        root is not "downloads", is moved aside and reported, and a fresh
        record takes its place. */
    static std::unique_ptr<DownloadRecord> open();

    const juce::File& getFile() const noexcept { return file; }
    juce::XmlElement& getRoot() noexcept { return *root; }

    /** Where an unreadable record was moved by open(); a default File otherwise. */
    const juce::File& getMovedAside() const noexcept { return movedAside; }

    /** The first entry whose `name` is the pack's name, or null. */
    juce::XmlElement* findEntry (const juce::String& packName) const;

    /** Appends the pack's entry (its attributes, and one "installGroup" per
        index group with that group's attributes) and saves. Null off the
        message thread. */
    juce::XmlElement* createEntry (const juce::XmlElement& indexPack);

    /** Appends the job's "installItem" to its recorded group, when there is
        one, and saves in every case. False off the message thread or when the
        file could not be written. */
    bool recordDownload (juce::XmlElement& recordEntry, const DownloadJob& job);

    /** Brings the entry in line with the disk, as the list does when a row is
        built: items found at their place but not listed are recorded, listed
        items whose place is gone are dropped, and the pack is noted in
        "NewPackTracker". Items whose names are refused are left alone. Saves
        once. False off the message thread or when the file could not be written. */
    bool reconcile (juce::XmlElement& recordEntry, const juce::XmlElement& indexPack);

    /** What the list does for its whole index when it opens: every pack
        (but the core pack "The Groundwork", which gets no row) has its entry
        found or created and reconciled, and the record is saved once. */
    bool reconcileAll (const juce::XmlElement& index);

    /** Removes an entry (a removed pack, a pause with nothing installed) and saves. */
    bool removeEntry (juce::XmlElement* recordEntry);

    /** Rewrites the whole file from the tree; false when it cannot be written,
        or when an unreadable record could not be moved aside. */
    bool save();

private:
    DownloadRecord (juce::File, std::unique_ptr<juce::XmlElement>);

    void appendInstallItem (juce::XmlElement& recordEntry, const DownloadJob& job);
    juce::XmlElement& addEntry (const juce::XmlElement& indexPack);
    void reconcileEntry (juce::XmlElement& recordEntry, const juce::XmlElement& indexPack);
    void notePackListed (const juce::String& packName);

    juce::File file, movedAside;
    std::unique_ptr<juce::XmlElement> root;
    bool writable = true;   // false while an unreadable file could not be moved out of the way

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadRecord)
};

} // namespace tonequill
