#pragma once

// Builds lesson packs as the download manager fetches them: one zip archive
// per item, and the pack's element of the pack index.
//
// A pack's source is a folder holding "pack.xml":
//
//   <pack name="Plain Pack" displayName=... description=... version=...>
//     <group dir="library" path="Challenges">
//       <item name="Plain Pack" source="challenges">
//         <generate path="Plain Pack/Film.mp4" bytes="20000" seed="3"/>
//       </item>
//
// Each item's archive holds every file below the item's `source` folder
// (relative to the pack folder), at its path relative to that folder, plus
// each <generate> entry: that many bytes of seeded noise, for large test
// data that need not be kept in the repository. Files that are compressed
// already (films, sound, pictures) are stored, everything else deflated.
//
// The index element copies the pack's and groups' attributes, and each item's
// attributes except `source`, and adds `url` = addressBase + "/" + the
// archive's file name, `size` in megabytes (2^20 bytes) and `sha256`, the
// archive's hexadecimal digest. Entries carry one fixed time, so a pack built
// twice gives the same bytes.
//
// Any thread; no shared state.

#include <memory>
#include <juce_core/juce_core.h>

namespace tonequill
{

struct BuiltPack
{
    std::unique_ptr<juce::XmlElement> indexElement;   // null when the pack could not be built
    juce::String error;
};

/** Builds the pack whose source is in sourceFolder into outputFolder. */
BuiltPack buildPack (const juce::File& sourceFolder, const juce::File& outputFolder, const juce::String& addressBase);

/** An archive's file name for an item: its group's and its own position and
    its name with every character but letters and digits made "-". */
juce::String archiveNameFor (int groupIndex, int itemIndex, const juce::String& itemName);

} // namespace tonequill
