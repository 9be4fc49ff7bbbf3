/*
 * Turns a pack folder's pack.xml into zip archives and the index element that describes them.
 * Groups and items are taken in order; for each item the entries are gathered in a builder,
 * written through a temporary file, and only then measured and hashed, so size and digest describe
 * the finished archive. The first error ends the build with a null element and a message, and
 * archives written before it stay in the output folder. Repeatable bytes rest on sorted files, one
 * fixed time and seeded noise together.
 */
#include "PackBuilder.h"

#include <juce_cryptography/juce_cryptography.h>

namespace tonequill
{

namespace
{
    constexpr int kDeflateLevel = 9;
    constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
    constexpr int kSizeDecimals = 6;
    constexpr juce::int64 kGeneratedLimit = 64 * 1024 * 1024;   // no fixture needs more

    // 2024-01-01 00:00:00 UTC: every entry's time, so that builds repeat.
    const juce::Time entryTime (juce::int64 (1704067200) * 1000);

    bool isCompressedAlready (const juce::String& path)
    {
        for (auto* extension : { ".mp4", ".mp3", ".png", ".jpg", ".zip", ".ogg", ".flac" })
            if (path.endsWithIgnoreCase (extension))
                return true;
        return false;
    }

    // Random yields the same sequence for the same seed, so the bytes repeat from build to build.
    // The whole block sits in memory, so the caller must bound bytes first.
    juce::MemoryBlock makeNoise (juce::int64 bytes, juce::int64 seed)
    {
        juce::MemoryBlock block ((size_t) bytes);
        juce::Random random (seed);
        auto* data = static_cast<juce::uint8*> (block.getData());
        for (juce::int64 i = 0; i < bytes; ++i)
            data[i] = (juce::uint8) random.nextInt (256);
        return block;
    }

    /** Adds the item's entries to the builder; returns an error text or empty. */
    juce::String addEntries (juce::ZipFile::Builder& builder, const juce::File& packFolder, const juce::XmlElement& item)
    {
        if (item.hasAttribute ("source"))
        {
            const auto source = packFolder.getChildFile (item.getStringAttribute ("source"));
            // Refuses a folder outside the pack folder, and also the pack folder itself, whose
            // archive would take in pack.xml.
            if (! source.isDirectory() || ! source.isAChildOf (packFolder))
                return "the source folder " + source.getFullPathName() + " is missing";

            auto files = source.findChildFiles (juce::File::findFiles, true);
            // findChildFiles promises no order, and the order of entries changes the archive's
            // bytes and digest.
            files.sort();
            for (const auto& file : files)
            {
                // Zip paths use forward slashes on every platform.
                const auto path = file.getRelativePathFrom (source).replaceCharacter ('\\', '/');
                builder.addEntry (new juce::FileInputStream (file), isCompressedAlready (path) ? 0 : kDeflateLevel,
                                  path, entryTime);
            }
        }

        for (auto* generate : item.getChildWithTagNameIterator ("generate"))
        {
            // A missing value reads as 0 and is refused below.
            const auto bytes = generate->getStringAttribute ("bytes").getLargeIntValue();
            const auto path = generate->getStringAttribute ("path");
            if (bytes <= 0 || bytes > kGeneratedLimit || path.isEmpty())
                return "a generated entry needs a path and from 1 to 64 MiB";

            // The stream's own true makes it copy the noise, since the block dies with this
            // statement. Noise does not shrink, so level 0 just stores it.
            builder.addEntry (new juce::MemoryInputStream (makeNoise (bytes, generate->getIntAttribute ("seed")), true),
                              0, path, entryTime);
        }

        return {};
    }

    /** Writes through a temporary file that replaces the archive once complete. */
    bool writeArchive (const juce::ZipFile::Builder& builder, const juce::File& archive)
    {
        juce::TemporaryFile temporary (archive);
        {
            // Closed by the inner scope before the move below, because Windows does not readily
            // replace or move a file that is still open.
            juce::FileOutputStream out (temporary.getFile());
            if (! out.openedOk() || ! builder.writeToStream (out, nullptr))
                return false;
            // Flushing first brings out write errors that would otherwise still wait in the
            // buffer.
            out.flush();
            if (out.getStatus().failed())
                return false;
        }
        return temporary.overwriteTargetFileWithTemporary();
    }

    void copyAttributes (const juce::XmlElement& from, juce::XmlElement& to, const char* except)
    {
        for (int i = 0; i < from.getNumAttributes(); ++i)
            if (from.getAttributeName (i) != except)
                to.setAttribute (from.getAttributeName (i), from.getAttributeValue (i));
    }
}

juce::String archiveNameFor (int groupIndex, int itemIndex, const juce::String& itemName)
{
    juce::String name;
    // Letters beyond ASCII become "-" too. Different names can come out alike, such as "A+B" and
    // "A-B", so the positions keep the files apart: "Plain Pack" as first item of the first group
    // gives g1i1-Plain-Pack.zip.
    for (auto c : itemName)
        name += juce::CharacterFunctions::isLetterOrDigit (c) && c < 128 ? juce::String::charToString (c)
                                                                         : juce::String ("-");

    return "g" + juce::String (groupIndex + 1) + "i" + juce::String (itemIndex + 1) + "-" + name + ".zip";
}

BuiltPack buildPack (const juce::File& sourceFolder, const juce::File& outputFolder, const juce::String& addressBase)
{
    const auto description = juce::parseXML (sourceFolder.getChildFile ("pack.xml"));
    if (description == nullptr)
        return { nullptr, "no readable pack.xml in " + sourceFolder.getFullPathName() };

    if (const auto made = outputFolder.createDirectory(); made.failed())
        return { nullptr, made.getErrorMessage() };

    auto pack = std::make_unique<juce::XmlElement> ("pack");
    copyAttributes (*description, *pack, "");

    int groupIndex = 0;
    for (auto* sourceGroup : description->getChildIterator())
    {
        auto* group = pack->createNewChildElement ("group");
        copyAttributes (*sourceGroup, *group, "");

        // Restarts in each group, so an archive's name needs the group's number as well.
        int itemIndex = 0;
        for (auto* sourceItem : sourceGroup->getChildIterator())
        {
            juce::ZipFile::Builder builder;
            if (auto error = addEntries (builder, sourceFolder, *sourceItem); error.isNotEmpty())
                return { nullptr, error };

            const auto archiveName = archiveNameFor (groupIndex, itemIndex, sourceItem->getStringAttribute ("name"));
            const auto archive = outputFolder.getChildFile (archiveName);
            if (! writeArchive (builder, archive))
                return { nullptr, "cannot write " + archive.getFullPathName() };

            auto* item = group->createNewChildElement ("item");
            copyAttributes (*sourceItem, *item, "source");
            // Set after the copy, so that url, size and sha256 replace any attributes of the same
            // name from pack.xml.
            item->setAttribute ("url", addressBase + "/" + archiveName);
            // 1572864 bytes become "1.500000"; a step in the sixth decimal is about one byte.
            item->setAttribute ("size", juce::String ((double) archive.getSize() / kBytesPerMegabyte, kSizeDecimals));
            item->setAttribute ("sha256", juce::SHA256 (archive).toHexString());
            ++itemIndex;
        }
        ++groupIndex;
    }

    return { std::move (pack), {} };
}

} // namespace tonequill
