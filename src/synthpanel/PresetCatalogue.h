#pragma once

// The preset browser's view of the disk: a tree of the factory and user
// preset folders and a flat list of every preset, in the order the browser's
// menu numbers them (menu item k is list entry k - 1).
//
// Tree (in memory only): the root "presetHeirarchy" holds "global" for the
// factory folder and then "local" for the user's, each when its folder
// exists. A root element holds first one "preset" per preset file, then one
// "dir" per sub-folder; a "dir" holds first its own "dir"s, then its
// "preset"s. "preset" has "name" (the file name without extension) and
// "path"; "dir" has "name" (the folder's name) and "path".
//
// Preset files are a folder's files that are not hidden and are not
// "version.txt" or ".DS_Store", sorted by full path ignoring case. Sub-folders
// are sorted the same way (hidden ones included); a symbolic link to a folder
// is not followed, so a link that points back up cannot make the scan go
// round for ever.
//
// Any thread; it reads the file system only.

#include <vector>
#include <juce_core/juce_core.h>

namespace tonequill
{

struct PresetEntry
{
    juce::String name;
    juce::String path;
};

struct PresetCatalogue
{
    std::unique_ptr<juce::XmlElement> tree;
    std::vector<PresetEntry> list;
};

/** Scans both roots; a root that is empty or does not exist is left out. */
PresetCatalogue scanPresetFolders (const juce::File& globalRoot, const juce::File& localRoot);

/** Where the previous (step -1) or next (step +1) preset button goes from the
    preset at currentPath: its neighbour in the list, wrapping round at either
    end; the last (previous) or first (next) entry when there is no current
    preset, an empty entry when the list is empty too; the fallback when the
    current path is in no entry. Where several entries share the path, the
    last of them counts. */
PresetEntry stepThroughPresets (const std::vector<PresetEntry>& list, const juce::String& currentPath, int step,
                                const PresetEntry& fallback);

} // namespace tonequill
