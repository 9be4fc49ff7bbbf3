#pragma once

// Where the download manager keeps its work and its logs.
//
// The downloads folder "<content folder>/.downloads/" is hidden, and lies
// beside the packs rather than in "Challenges", so no scan of the installed
// packs ever lists it. While an item is under way or paused it holds:
//
//   <sha1>.part      the bytes of the item's archive received so far
//   <sha1>.total     the archive's whole length as the service announced it
//   staging*/        an item being unpacked and moved into place
//
// where <sha1> is the SHA-1 of the item's address, as 40 hexadecimal digits
// (the address's own UTF-8 bytes: addresses differ by case). A staging
// folder lives only while its item installs, so one found when the download
// list opens was left by a crash.
//
// The two download logs, "TonequillLog.txt" of the list and
// "TonequillDownloaderLog.txt" of the download threads, go to the user's
// Desktop when there is one, else to "<user data>/Tonequill/Logs/". No
// Desktop folder is ever created.
//
// Message thread, except PartFiles, createStagingFolder and openDownloadLog
// (any thread).

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** The download list's log. */
inline constexpr const char* kDownloadListLogName = "TonequillLog.txt";

/** The download threads' log. */
inline constexpr const char* kDownloaderLogName = "TonequillDownloaderLog.txt";

/** contentFolder + ".downloads". */
juce::File getDownloadsFolder();

/** The Desktop when it exists, else <user data>/Tonequill/Logs. */
juce::File getDownloadLogFolder();

/** A file logger on a log file (in the log folder), with its banner, the file
    first trimmed to its last 128 KiB. */
std::unique_ptr<juce::FileLogger> openDownloadLog (const juce::File& logFile, const juce::String& welcome);

/** The part file of an item's address and its announced total beside it. */
struct PartFiles
{
    juce::File bytes, total;

    static PartFiles of (const juce::File& downloadsFolder, const juce::String& address);

    /** 40 hexadecimal digits: the SHA-1 of the address's UTF-8 bytes. */
    static juce::String nameFor (const juce::String& address);

    /** The announced total, or -1 when there is none or it cannot be read. */
    juce::int64 readTotal() const;

    /** Writes the total through a temporary file. */
    bool writeTotal (juce::int64 length) const;

    void remove() const;
};

/** A fresh staging folder in the downloads folder (created, with the
    downloads folder when needed); a default File when it cannot be made. */
juce::File createStagingFolder (const juce::File& downloadsFolder);

/** What the download list does when it opens, while no download runs: the
    staging folders a crash left are deleted, and so are the part files of
    addresses that are no longer in the index (every address is kept when
    there is no index). */
void cleanDownloadsFolder (const juce::XmlElement* index);

} // namespace tonequill
