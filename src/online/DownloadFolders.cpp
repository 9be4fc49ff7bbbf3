/*
 * Finds the folders and names the files that carry a download across program runs. An address
 * alone decides the names of its part files, so a later run finds the bytes again without a stored
 * table, and the cleaning tells wanted files from stale ones by hashing the addresses in the
 * index. Both have to make the names the same way, through PartFiles::nameFor().
 */
#include "DownloadFolders.h"

#include "PackIndex.h"
#include "app/settings/ProgramValues.h"
#include "users/Sha1.h"

namespace tonequill
{

namespace
{
    constexpr juce::int64 kLogKeptBytes = 128 * 1024;
    const juce::String stagingPrefix ("staging");
}

juce::File getDownloadsFolder()
{
    return juce::File (contentFolder).getChildFile (".downloads");
}

juce::File getDownloadLogFolder()
{
    const auto desktop = getDesktopFolder();
    return desktop.isDirectory() ? desktop : getUserDataFolder().getChildFile ("Tonequill/Logs");
}

std::unique_ptr<juce::FileLogger> openDownloadLog (const juce::File& logFile, const juce::String& welcome)
{
    return std::make_unique<juce::FileLogger> (logFile, welcome, kLogKeptBytes);
}

//==============================================================================
juce::String PartFiles::nameFor (const juce::String& address)
{
    std::uint8_t digest[kSha1DigestBytes];
    const auto utf8 = address.toUTF8();
    // sizeInBytes() counts the closing NUL, so one is taken off: "abc" hashes 3 bytes, not 4. The
    // group size 0 below gives digits without spaces.
    computeSha1 (utf8.getAddress(), (int) utf8.sizeInBytes() - 1, digest);
    return juce::String::toHexString (digest, kSha1DigestBytes, 0);
}

PartFiles PartFiles::of (const juce::File& downloadsFolder, const juce::String& address)
{
    const auto name = nameFor (address);
    return { downloadsFolder.getChildFile (name + ".part"), downloadsFolder.getChildFile (name + ".total") };
}

juce::int64 PartFiles::readTotal() const
{
    // A missing file loads as empty text. Only digits are accepted, so a sign or a text such as
    // "12x" gives -1 too, not 12.
    const auto text = total.loadFileAsString().trim();
    if (text.isEmpty() || ! text.containsOnly ("0123456789"))
        return -1;
    return text.getLargeIntValue();
}

bool PartFiles::writeTotal (juce::int64 length) const
{
    return total.replaceWithText (juce::String (length));
}

void PartFiles::remove() const
{
    bytes.deleteFile();
    total.deleteFile();
}

juce::File createStagingFolder (const juce::File& downloadsFolder)
{
    // The first free name is "staging", then "staging2"; each starts with the prefix that
    // cleanDownloadsFolder() looks for.
    const auto staging = downloadsFolder.getNonexistentChildFile (stagingPrefix, {}, false);
    return staging.createDirectory().wasOk() ? staging : juce::File();
}

//==============================================================================
void cleanDownloadsFolder (const juce::XmlElement* index)
{
    const auto folder = getDownloadsFolder();
    if (! folder.isDirectory())
        return;

    juce::StringArray wanted;
    if (index != nullptr)
        for (auto* pack : index->getChildIterator())
            for (auto* group : pack->getChildIterator())
                for (auto* item : group->getChildIterator())
                    wanted.add (PartFiles::nameFor (getItemUrl (*item)));

    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
    {
        // A link to a folder is never followed: it goes to the second branch, which deletes only
        // .part and .total names.
        if (entry.isDirectory() && ! entry.isSymbolicLink())
        {
            if (entry.getFileName().startsWith (stagingPrefix))
                entry.deleteRecursively();
        }
        else if (index != nullptr && (entry.hasFileExtension ("part") || entry.hasFileExtension ("total"))
                 && ! wanted.contains (entry.getFileNameWithoutExtension()))
        {
            entry.deleteFile();
        }
    }
}

} // namespace tonequill
