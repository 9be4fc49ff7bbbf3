#pragma once

// The one way from a pack index's names to a place on disk.
//
// An item of a pack index is installed under one of three install roots,
// named by its group's `dir` keyword:
//
//   "library"        the content folder
//   "documents"      the user's documents folder
//   "globalPresets"  the synth's factory preset folder
//
// and within it at `path` / `makeDir` / `name` [ "." `fileExtension` ]. Those
// names come from the network, so every one is checked before a file is
// touched: `dir` (and `copyTo`, when it is given) must be one of the three
// keywords, `path` and `makeDir` are empty or plain segments joined by "/",
// `name` is one plain segment and `fileExtension` is empty or one. A plain
// segment is not empty, ".", or "..", holds no "/", "\\", NUL or control
// character and does not start with "~". The location is then built with
// getChildFile from the root and must be a strict child of it, never the root
// itself. Everything that writes or deletes for a pack (the downloader, the
// copy to `copyTo`, the removal, the clean-up of an archiver's metadata
// folder and the reconciliation of the record) goes through resolveItemPlace;
// an item it refuses is never fetched, recorded or deleted.
//
// Message thread or a download thread: the roots are read from the program's
// folders, which are set before any window opens.

#include <juce_core/juce_core.h>

namespace tonequill
{

/** The names that place one item. */
struct ItemAddress
{
    juce::String dir, path, makeDir, name, fileExtension, copyTo;

    /** The group's `dir` and `path` with the item's `makeDir`, `name`,
        `fileExtension` and `copyTo`. */
    static ItemAddress of (const juce::XmlElement& group, const juce::XmlElement& item);
};

/** Where an accepted item goes. */
struct ItemPlace
{
    juce::File root;          // install folder of `dir`
    juce::File destination;   // root / path / makeDir: where its archive is unpacked (may be the root)
    juce::File location;      // destination / name[.fileExtension]: what the archive is expected to make
    juce::File copyRoot;      // install folder of `copyTo`; a default File when there is none
    juce::String refusal;     // why the item is refused; empty when it is accepted

    bool isAccepted() const noexcept { return refusal.isEmpty(); }
};

/** Checks every name of the item and resolves it. */
ItemPlace resolveItemPlace (const ItemAddress& address);

/** The install folder of a keyword; a default File for any other text. */
juce::File getInstallRoot (const juce::String& keyword);

/** The install folder as text ending with "/", or empty for a text that is
    not a keyword (the form the download list shows and logs). */
juce::String getInstallFolder (const juce::String& keyword);

/** Not empty, ".", or ".."; no "/", "\\", NUL or control character; does not
    start with "~". */
bool isPlainSegment (const juce::String& name);

/** Empty, or plain segments joined by single "/". */
bool isPlainRelativePath (const juce::String& path);

} // namespace tonequill
