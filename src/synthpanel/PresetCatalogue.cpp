/*
 * Reads the preset folders into a tree and a flat list, and finds a preset's neighbours in that
 * list. One recursive scanner fills both at once, so the list has the presets in the order in
 * which they are met in the tree, the factory root before the user's. Stepping works on the list
 * alone and does not touch the disk.
 */
#include "PresetCatalogue.h"

namespace tonequill
{

namespace
{
    // Folders nested deeper than this are left out: a guard against loops the
    // link check cannot see (a bind mount of a parent).
    constexpr int kMaxFolderDepth = 32;

    bool isSkippedFile (const juce::File& file)
    {
        const auto name = file.getFileName();
        return name == "version.txt" || name == ".DS_Store";
    }

    juce::Array<juce::File> sortedChildren (const juce::File& folder, int whatToFind)
    {
        auto children = folder.findChildFiles (whatToFind, false, "*");

        // Siblings share their parent's path, so in effect this sorts by file name: "bass" comes
        // before "Lead", where a comparison by character code would put the capital first.
        std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b) {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
        });

        return children;
    }

    class Scanner
    {
    public:
        // Keeps a reference, so the list must outlive the scanner.
        explicit Scanner (std::vector<PresetEntry>& listToFill) : list (listToFill) {}

        void scanRoot (const juce::File& folder, juce::XmlElement& element)
        {
            addPresets (folder, element);
            addFolders (folder, element, 1);
        }

    private:
        void addPresets (const juce::File& folder, juce::XmlElement& element)
        {
            for (const auto& file : sortedChildren (folder, juce::File::findFiles | juce::File::ignoreHiddenFiles))
            {
                if (isSkippedFile (file))
                    continue;

                auto* preset = element.createNewChildElement ("preset");
                preset->setAttribute ("name", file.getFileNameWithoutExtension());
                preset->setAttribute ("path", file.getFullPathName());
                // Each preset element is paired with one list entry here; adding one without the
                // other would make menu numbers point at the wrong presets.
                list.push_back ({ file.getFileNameWithoutExtension(), file.getFullPathName() });
            }
        }

        void addFolders (const juce::File& folder, juce::XmlElement& element, int depth)
        {
            // A root's direct sub-folders are at depth 1, so level 32 is the last one listed.
            // Presets in a folder at that level are still added, since only the search for further
            // folders stops.
            if (depth > kMaxFolderDepth)
                return;

            for (const auto& sub : sortedChildren (folder, juce::File::findDirectories))
            {
                if (sub.isSymbolicLink())
                    continue;

                auto* dir = element.createNewChildElement ("dir");
                dir->setAttribute ("name", sub.getFileName());
                dir->setAttribute ("path", sub.getFullPathName());

                // A folder's own folders come first, then its presets.
                addFolders (sub, *dir, depth + 1);
                addPresets (sub, *dir);
            }
        }

        std::vector<PresetEntry>& list;
    };
}

PresetCatalogue scanPresetFolders (const juce::File& globalRoot, const juce::File& localRoot)
{
    PresetCatalogue catalogue;
    catalogue.tree = std::make_unique<juce::XmlElement> ("presetHeirarchy");
    Scanner scanner (catalogue.list);

    // The order of this pair of roots is part of the numbering: the menu also takes "global"
    // first.
    for (const auto& [root, tag] : { std::pair (globalRoot, "global"), std::pair (localRoot, "local") })
    {
        if (root == juce::File() || ! root.isDirectory())
            continue;

        auto* element = catalogue.tree->createNewChildElement (tag);
        scanner.scanRoot (root, *element);
    }

    return catalogue;
}

PresetEntry stepThroughPresets (const std::vector<PresetEntry>& list, const juce::String& currentPath, int step,
                                const PresetEntry& fallback)
{
    const auto count = (int) list.size();

    if (currentPath.isEmpty())
    {
        if (count == 0)
            return {};

        // Only the sign of step matters, and 0 counts as forward.
        return list[step < 0 ? (size_t) (count - 1) : 0];
    }

    int found = -1;

    for (int i = 0; i < count; ++i)
        if (list[(size_t) i].path == currentPath)
            found = i;

    // An empty list also ends here when there is a current path, so the remainder below is never
    // taken by zero.
    if (found < 0)
        return fallback;

    // Going back adds count - 1 rather than subtracting 1, which keeps the sum from turning
    // negative. With 3 entries, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives (2 +
    // 1) % 3 = 0.
    return list[(size_t) ((found + (step < 0 ? count - 1 : 1)) % count)];
}

} // namespace tonequill
