// Build-time pack tool: makes the lesson packs in a folder of pack sources
// into archives and index elements, as the download manager fetches them.
//
// Usage: tonequill_pack_maker <pack sources> <output folder> <address base>
//
// Every sub-folder of <pack sources> that holds a "pack.xml" is built into
// <output folder>/<sub-folder>/, with its index element beside the archives
// as "index.xml"; <output folder>/index.xml is the whole index (root
// "packs", the packs in the order of their folders' names). Item addresses
// are <address base>/<sub-folder>/<archive>.

#include <iostream>
#include "PackBuilder.h"

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: tonequill_pack_maker <pack sources> <output folder> <address base>\n";
        return 2;
    }

    const juce::File sources (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const juce::String addressBase (argv[3]);

    auto folders = sources.findChildFiles (juce::File::findDirectories, false);
    folders.sort();

    juce::XmlElement index ("packs");
    for (const auto& folder : folders)
    {
        if (! folder.getChildFile ("pack.xml").existsAsFile())
            continue;

        // A pack is built afresh, so that no archive of an older source stays.
        output.getChildFile (folder.getFileName()).deleteRecursively();
        auto built = tonequill::buildPack (folder, output.getChildFile (folder.getFileName()),
                                           addressBase + "/" + folder.getFileName());
        if (built.indexElement == nullptr)
        {
            std::cerr << folder.getFileName() << ": " << built.error << "\n";
            return 1;
        }

        if (! built.indexElement->writeTo (output.getChildFile (folder.getFileName()).getChildFile ("index.xml")))
        {
            std::cerr << "cannot write the index of " << folder.getFileName() << "\n";
            return 1;
        }
        index.addChildElement (built.indexElement.release());
    }

    if (! index.writeTo (output.getChildFile ("index.xml")))
    {
        std::cerr << "cannot write " << output.getChildFile ("index.xml").getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
