#pragma once

// What a downloaded item's archive must pass before any of it is unpacked.
// The checks read the archive as JUCE's zip reader will unpack it, and one
// bad entry refuses the whole archive:
//
//   - it opens as a zip and holds at least one file outside the archiver's
//     metadata folder "__MACOSX", which is never installed;
//   - every entry's stored name is UTF-8 without a NUL, and each of its
//     "/"-separated parts is a plain segment (InstallPlaces.h): so no
//     absolute start, no "..", no "\\", and no leading "~", which JUCE would
//     take for the home folder. A trailing "/" marks a folder;
//   - no entry is a symbolic link (JUCE 7.0.5 makes one with any target, and
//     later copies and existence checks follow it), encrypted, compressed by
//     anything but deflate, or too large for the reader (ZIP64);
//   - what it unpacks to fits in the free space of the staging folder's
//     volume and of the destination's.
//
// JUCE's reader checks no CRC-32: the unpacking compares every file's size
// with its entry's (ItemInstaller.h), and only the SHA-256 of the whole
// archive, when the index gives one, catches a changed byte inside a stored
// entry.
//
// Any thread; no shared state.

#include <memory>
#include <vector>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** The folder of the archiver's metadata, left out of every install. */
inline constexpr const char* kArchiverMetadataFolder = "__MACOSX";

/** One entry to unpack. */
struct ArchiveEntry
{
    int index = 0;              // in the zip
    juce::String path;          // relative, "/"-separated, without a trailing "/"
    juce::int64 size = 0;       // unpacked bytes
    juce::Time time;
    bool isFolder = false;
};

struct ArchiveCheck
{
    std::unique_ptr<juce::ZipFile> zip;   // open while accepted
    std::vector<ArchiveEntry> entries;    // in archive order, the metadata folder left out
    juce::int64 unpackedBytes = 0;        // the files' sizes added up
    juce::String refusal;                 // why it is refused; empty when accepted

    bool isAccepted() const noexcept { return refusal.isEmpty(); }
};

/** Whether the archive's SHA-256 is the one given as hexadecimal text (in
    either case). */
bool matchesSha256 (const juce::File& archive, const juce::String& expectedHex);

/** Checks the archive for unpacking in stagingFolder and moving to destination. */
ArchiveCheck checkArchive (const juce::File& archive, const juce::File& stagingFolder, const juce::File& destination);

/** Why an entry's name is refused, or empty when it is a plain relative name. */
juce::String checkEntryName (const juce::String& name);

} // namespace tonequill
