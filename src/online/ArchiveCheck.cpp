/*
 * Decides whether a downloaded archive may be unpacked, and lists what to unpack. checkArchive
 * reads the zip's central directory itself, opens the same file with JUCE's ZipFile, and compares
 * the two entry by entry, because the raw records show flags, methods and name bytes that are
 * checked here beside JUCE's view. The first problem ends the check with a reason in words.
 * matchesSha256 is a separate test of the file's contents against an expected digest.
 */
#include "ArchiveCheck.h"

#include <cstring>
#include <juce_cryptography/juce_cryptography.h>
#include "FreeSpace.h"
#include "InstallPlaces.h"

namespace tonequill
{

namespace
{
    constexpr juce::uint32 kEndOfDirectorySignature = 0x06054b50;
    constexpr juce::uint32 kDirectoryEntrySignature = 0x02014b50;
    // The fixed parts of the two records; an entry's name, extra field and comment follow its 46
    // bytes.
    constexpr int kEndOfDirectoryBytes = 22;
    constexpr int kDirectoryEntryBytes = 46;
    constexpr juce::int64 kEndSearchBytes = 1048576;   // how far back from the end JUCE looks
    constexpr int kEncryptedFlag = 1;
    constexpr int kStored = 0, kDeflated = 8;
    constexpr juce::uint32 kZip64Marker = 0xffffffff;
    constexpr int kHashBufferBytes = 256 * 1024;

    juce::uint16 readShort (const char* p) { return juce::ByteOrder::littleEndianShort (p); }
    juce::uint32 readInt (const char* p)   { return juce::ByteOrder::littleEndianInt (p); }

    /** An entry of the central directory as it is stored. */
    struct StoredEntry
    {
        // Points into the directory's memory block and has no terminator, so nameBytes must go
        // with it.
        const char* name = nullptr;
        int nameBytes = 0;
        int flags = 0, method = 0;
        bool zip64 = false;
    };

    /** The central directory's position and entry count, found the way JUCE's
        reader finds them (the last end record within 1 MiB of the end, and its
        correction for archives whose offset points past the header's
        signature), so that the names checked here are the entries it unpacks.
        -1 when there is no end record. */
    juce::int64 findCentralDirectory (juce::InputStream& input, int& numEntries)
    {
        juce::BufferedInputStream in (input, 8192);

        in.setPosition (in.getTotalLength());
        auto pos = in.getPosition();
        const auto lowestPos = juce::jmax ((juce::int64) 0, pos - kEndSearchBytes);
        char buffer[32] = {};

        while (pos > lowestPos)
        {
            in.setPosition (pos - kEndOfDirectoryBytes);
            pos = in.getPosition();
            // Carries the first bytes of the block read before, which lies later in the file,
            // behind the new one, so a signature across the border is found. In a 1000-byte file
            // the second block is 956 to 977, and a signature at 977 needs bytes 978 to 980 as
            // well.
            std::memcpy (buffer + kEndOfDirectoryBytes, buffer, 4);

            if (in.read (buffer, kEndOfDirectoryBytes) != kEndOfDirectoryBytes)
                return -1;

            for (int i = 0; i < kEndOfDirectoryBytes; ++i)
            {
                if (readInt (buffer + i) != kEndOfDirectorySignature)
                    continue;

                // Reads the record again from its own start, since the block may hold just its
                // beginning. The entry count is at byte 10 and the directory's offset at byte 16.
                in.setPosition (pos + i);
                in.read (buffer, kEndOfDirectoryBytes);
                numEntries = readShort (buffer + 10);
                auto offset = (juce::int64) readInt (buffer + 16);

                // Below 4 there is no room to step back. With a stored offset of 504 and the
                // header's signature at 500, the result is 500; if neither place has the
                // signature, the stored offset stands.
                if (offset >= 4)
                {
                    in.setPosition (offset);
                    if ((juce::uint32) in.readInt() != kDirectoryEntrySignature)
                    {
                        in.setPosition (offset - 4);
                        if ((juce::uint32) in.readInt() == kDirectoryEntrySignature)
                            offset -= 4;
                    }
                }
                return offset;
            }
        }

        return -1;
    }

    /** Reads the directory into `data` and points the entries into it, walking
        it as JUCE's reader does. False when there is no end record. */
    bool readCentralDirectory (juce::InputStream& in, juce::MemoryBlock& data, std::vector<StoredEntry>& entries)
    {
        int numEntries = 0;
        const auto position = findCentralDirectory (in, numEntries);
        if (position < 0)
            return false;

        // Still true, but with no entries: checkArchive then refuses the archive because the
        // counts differ or because it holds no files.
        if (position >= in.getTotalLength())
            return true;

        // Everything up to the end of the file, so the end record is included; the entry count and
        // the bounds checks end the walk.
        const auto size = (size_t) (in.getTotalLength() - position);
        in.setPosition (position);
        if (in.readIntoMemoryBlock (data, (ssize_t) size) != size)
            return true;

        size_t pos = 0;
        for (int i = 0; i < numEntries && pos + kDirectoryEntryBytes <= size; ++i)
        {
            const auto* header = static_cast<const char*> (data.getData()) + pos;
            const int nameBytes = readShort (header + 28);
            if (pos + kDirectoryEntryBytes + (size_t) nameBytes > size)
                break;

            // The name stays in `data`, so the block must outlive the entries and keep its size.
            // checkArchive holds both side by side.
            entries.push_back ({ header + kDirectoryEntryBytes, nameBytes, readShort (header + 8),
                                 readShort (header + 10),
                                 readInt (header + 20) == kZip64Marker || readInt (header + 24) == kZip64Marker });

            // The lengths at bytes 28, 30 and 32 are name, extra field and comment: with 9, 4 and
            // 0 the next header starts 46 + 13 = 59 bytes on.
            pos += (size_t) kDirectoryEntryBytes + (size_t) nameBytes + readShort (header + 30) + readShort (header + 32);
        }
        return true;
    }

    juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }

    /** Why a stored entry is refused, or empty. */
    juce::String checkStoredEntry (const StoredEntry& stored, const juce::ZipFile::ZipEntry& entry)
    {
        const auto name = quoted (entry.filename);

        // Checked on the raw bytes, because a juce::String ends at the first NUL and would hide
        // the rest of the name.
        if (std::memchr (stored.name, 0, (size_t) stored.nameBytes) != nullptr)
            return "the entry " + name + " has a NUL in its name";
        // The comparison also ties the raw record to JUCE's entry: flags and method are judged for
        // the very name that JUCE reports.
        if (! juce::CharPointer_UTF8::isValidString (stored.name, stored.nameBytes)
            || juce::String::fromUTF8 (stored.name, stored.nameBytes) != entry.filename)
            return "the entry " + name + " does not have a UTF-8 name";
        if (auto why = checkEntryName (entry.filename); why.isNotEmpty())
            return "the entry " + name + " " + why;
        if (entry.isSymbolicLink)
            return "the entry " + name + " is a symbolic link";
        if ((stored.flags & kEncryptedFlag) != 0)
            return "the entry " + name + " is encrypted";
        if (stored.method != kStored && stored.method != kDeflated)
            return "the entry " + name + " is compressed by method " + juce::String (stored.method);
        // A size field with all bits set means that the real size is in a zip64 extra field, which
        // is not read here.
        if (stored.zip64)
            return "the entry " + name + " is too large";
        return {};
    }

    juce::String firstSegment (const juce::String& path)
    {
        // "a/b/c" gives "a"; a name without a slash comes back whole.
        return path.upToFirstOccurrenceOf ("/", false, false);
    }
}

juce::String checkEntryName (const juce::String& name)
{
    // One closing slash marks a folder and is allowed: "a/" is checked as "a", while "/" alone
    // leaves nothing and has no name.
    const auto body = name.endsWithChar ('/') ? name.dropLastCharacters (1) : name;
    if (body.isEmpty())
        return "has no name";

    // addTokens keeps the empty parts of "/x" and "a//b", which are refused.
    juce::StringArray segments;
    segments.addTokens (body, "/", {});
    for (const auto& segment : segments)
        if (! isPlainSegment (segment))
            return "is not a plain relative name";

    return {};
}

bool matchesSha256 (const juce::File& archive, const juce::String& expectedHex)
{
    // JUCE's SHA256 (File) reads 64 bytes a call; a buffer saves a system
    // call per block.
    juce::FileInputStream file (archive);
    if (! file.openedOk())
        return false;
    juce::BufferedInputStream in (file, kHashBufferBytes);
    // Capitals and surrounding blanks in the expected text do not matter. An empty one cannot
    // match, as the digest has 64 hex digits.
    return juce::SHA256 (in).toHexString().equalsIgnoreCase (expectedHex.trim());
}

ArchiveCheck checkArchive (const juce::File& archive, const juce::File& stagingFolder, const juce::File& destination)
{
    ArchiveCheck check;
    const auto refuse = [&check] (const juce::String& why)
    {
        // A refused result carries the reason but no entries and no open zip. It is moved out of
        // `check`, so each use of refuse must return at once.
        check.refusal = why;
        check.entries.clear();
        check.zip.reset();
        return std::move (check);
    };

    juce::FileInputStream in (archive);
    if (! in.openedOk())
        return refuse ("the archive cannot be read");

    juce::MemoryBlock directory;
    std::vector<StoredEntry> stored;
    if (! readCentralDirectory (in, directory, stored))
        return refuse ("it is not a zip archive");

    check.zip = std::make_unique<juce::ZipFile> (archive);
    // Equal counts let the loop below use one index for both lists.
    if ((int) stored.size() != check.zip->getNumEntries())
        return refuse ("its directory cannot be read");

    int files = 0;
    for (int i = 0; i < check.zip->getNumEntries(); ++i)
    {
        const auto& entry = *check.zip->getEntry (i);
        // Comes before the metadata folder is skipped, so a bad entry in there refuses the archive
        // too.
        if (auto why = checkStoredEntry (stored[(size_t) i], entry); why.isNotEmpty())
            return refuse (why);

        if (firstSegment (entry.filename) == kArchiverMetadataFolder)
            continue;

        const bool isFolder = entry.filename.endsWithChar ('/');
        // Keeps the index within the zip, which differs from the place in this list once something
        // was skipped: if entry 0 is metadata, the first one kept has index 1.
        check.entries.push_back ({ i, isFolder ? entry.filename.dropLastCharacters (1) : entry.filename,
                                   entry.uncompressedSize, entry.fileTime, isFolder });
        if (! isFolder)
        {
            ++files;
            check.unpackedBytes += entry.uncompressedSize;
        }
    }

    // Folders and skipped metadata do not count as files.
    if (files == 0)
        return refuse ("it holds no files to install");

    // Each folder must have room for the whole unpacked size by itself; exactly enough passes.
    for (const auto& folder : { stagingFolder, destination })
        if (const auto free = getFreeBytes (folder); free < check.unpackedBytes)
            return refuse (juce::String (check.unpackedBytes) + " bytes do not fit in the " + juce::String (free)
                           + " bytes free for " + folder.getFullPathName());

    return check;
}

} // namespace tonequill
