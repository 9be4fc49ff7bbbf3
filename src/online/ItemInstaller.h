#pragma once

// Installing a checked archive whole or not at all.
//
// 1. Unpack: every entry goes into a fresh staging folder in the downloads
//    folder, never straight into an install folder. Each file must come out
//    at exactly its entry's size (JUCE's reader checks no CRC-32, so a
//    damaged deflate stream would otherwise give a short file and a
//    success).
// 2. Move into place: the staged tree is merged into the destination the way
//    unpacking over it would: a folder that exists on both sides is entered;
//    anything else the item brings replaces what has its name there. A name
//    that exists is first moved aside (into the staging folder), then the new
//    one moves in; only when the whole item is in are the old ones deleted.
//    Within a folder, files go before sub-folders, each in name order.
//    A move is a rename; where the destination is on another file system than
//    the downloads folder, the staged file or folder is copied to a hidden
//    name beside its place and then renamed, and the old one is moved aside
//    beside its place too.
// 3. On any failure every step is undone in reverse: what moved in goes,
//    what moved aside comes back, folders made for the item are removed. The
//    install folders are then as they were before the item.
// The staging folder is deleted at the end in every case.
//
// copyInstalledFiles then copies what the item unpacked, and nothing else,
// to the `copyTo` folder, each file through a temporary file.
//
// Any thread (the download thread); no shared state.

#include <juce_core/juce_core.h>
#include "ArchiveCheck.h"

namespace tonequill
{

struct InstallResult
{
    juce::String error;        // empty when installed
    juce::StringArray files;   // what the item unpacked, relative to the destination, "/"-separated

    bool isInstalled() const noexcept { return error.isEmpty(); }
};

/** Unpacks an accepted archive and moves it into the destination. */
InstallResult installCheckedArchive (const ArchiveCheck& check, const juce::File& destination,
                                     const juce::File& downloadsFolder);

/** Copies the files (relative to the destination) to the same places under
    copyRoot. Returns why a copy failed, or empty. */
juce::String copyInstalledFiles (const juce::StringArray& files, const juce::File& destination,
                                 const juce::File& copyRoot);

} // namespace tonequill
