// Checking and installing an archive without the network: the names and
// kinds of entry that refuse an archive, the free space, a damaged deflate
// stream that must not install, and the merge into an installed tree.

#include "OnlineTestSupport.h"
#include "online/ArchiveCheck.h"
#include "online/FreeSpace.h"
#include "online/ItemInstaller.h"

namespace tonequill::test
{
namespace
{

// By the zip convention, a name that ends in a slash is a folder.
struct Entry
{
    const char* name;
    juce::String text;
    int level = 9;   // 0 stores
};

// Builds the archive in memory. The builder owns the streams it is given, and each stream keeps
// its own copy of the text. The fixed entry time keeps the bytes the same from run to run.
juce::MemoryBlock makeZip (const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.text.toRawUTF8(), e.text.getNumBytesAsUTF8(), true), e.level,
                          juce::String::fromUTF8 (e.name), juce::Time (2024, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** Where a header signature first occurs from a position on. */
size_t findSignature (const juce::MemoryBlock& zip, juce::uint32 signature, size_t from = 0)
{
    // Adding 4 to i, rather than taking it from the size, keeps the unsigned arithmetic from
    // wrapping round for a block of fewer than four bytes.
    for (size_t i = from; i + 4 <= zip.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (zip.begin() + i) == signature)
            return i;
    // This marks the test as failed but does not stop it, so a position still has to be returned.
    ADD_FAILURE() << "no signature";
    return 0;
}

// Zip stores its numbers with the low byte first, so in the file these read as "PK" followed by 3,
// 4 and by 1, 2.
constexpr juce::uint32 kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50;

/** Changes the first entry's stored fields in both of its headers. */
juce::MemoryBlock patched (juce::MemoryBlock zip, const std::function<void (char* local, char* central)>& change)
{
    // A zip repeats an entry's flags, method and name in a local header before the data and in the
    // central directory at the end. Changing both keeps the archive consistent, whichever one a
    // reader looks at. The pointers lead into this function's own copy and are good only during
    // the call.
    change (zip.begin() + findSignature (zip, kLocalHeader), zip.begin() + findSignature (zip, kCentralHeader));
    return zip;
}

// Writes the low byte first, as zip headers need it: 12 becomes the bytes 0c 00.
void writeShort (char* at, int value)
{
    at[0] = (char) (value & 0xff);
    at[1] = (char) ((value >> 8) & 0xff);
}

juce::MemoryBlock withNulInName()
{
    // The names passed to makeZip are C strings and would end at a NUL, so a '#' keeps its place
    // until the archive is built.
    return patched (makeZip ({ { "Pack/evil#.txt", "x" } }), [] (char* local, char* central)
    {
        // The name follows the fixed part of each header, which is 30 bytes in the local one and
        // 46 in the central one. "Pack/evil#.txt" has 14 characters, and swapping one for another
        // leaves the stored name length right.
        for (auto* name : { local + 30, central + 46 })
            *std::find (name, name + 14, '#') = 0;
    });
}

juce::MemoryBlock encrypted()
{
    return patched (makeZip ({ { "Pack/a.txt", "secret" } }), [] (char* local, char* central)
    {
        // The general flags are at offset 6 in the local header and 8 in the central one, and
        // their lowest bit means encrypted. The data itself stays plain.
        writeShort (local + 6, 1);
        writeShort (central + 8, 1);
    });
}

juce::MemoryBlock compressedByMethod12()
{
    return patched (makeZip ({ { "Pack/a.txt", "text" } }), [] (char* local, char* central)
    {
        // The compression method is at offset 8 in the local header and 10 in the central one.
        // Only the number changes, not the data.
        writeShort (local + 8, 12);
        writeShort (central + 10, 12);
    });
}

juce::MemoryBlock aSymbolicLink()
{
    // In a zip, a link is an ordinary entry whose text is the target, here /etc. Only its Unix
    // mode, in the upper half of the external attributes, tells it from a file. That field exists
    // in the central header alone, so the local one is not touched.
    return patched (makeZip ({ { "Pack/link", "/etc" } }), [] (char*, char* central)
    {
        central[38] = 0;
        central[39] = 0;
        central[40] = (char) 0xed;
        central[41] = (char) 0xa1;   // external attributes 0xA1ED0000: a link
    });
}

struct CheckCase
{
    const char* what;
    // A function rather than the bytes, so that each archive is built when its case runs.
    std::function<juce::MemoryBlock()> archive;
    const char* refusal;   // a part of the reason; nullptr when accepted
};

class ArchiveInstallTest : public OnlineTest
{
protected:
    juce::File downloads() const { return root.getChildFile ("system/Tonequill/.downloads"); }
    juce::File destination() const { return root.getChildFile ("system/Tonequill/Challenges"); }

    // Every call writes over the same archive.zip, so a test should finish with one archive before
    // it checks the next.
    juce::File writeArchive (const juce::MemoryBlock& bytes) const
    {
        const auto file = root.getChildFile ("archive.zip");
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    ArchiveCheck check (const juce::MemoryBlock& bytes) const
    {
        return checkArchive (writeArchive (bytes), downloads(), destination());
    }
};

TEST_F (ArchiveInstallTest, OneBadEntryRefusesTheWholeArchive)
{
    // Each refusal is matched by its reason, so a case cannot pass because the archive was turned
    // down for something else. "Pack/./b.txt" would stay inside the folder but is refused too: the
    // rule is about the form of the name, not where it leads. In "a parent segment" the bad entry
    // comes after a good one, which must not be let through on its own.
    const CheckCase cases[] = {
        { "plain names",         [] { return makeZip ({ { "Pack/a.txt", "a" }, { "Pack/sub/", "" }, { "Pack/sub/b.txt", "b" } }); }, nullptr },
        { "a metadata folder",   [] { return makeZip ({ { "__MACOSX/._a", "m" }, { "Pack/a.txt", "a" } }); },  nullptr },
        { "a parent segment",    [] { return makeZip ({ { "Pack/a.txt", "a" }, { "../b.txt", "b" } }); },      "is not a plain relative name" },
        { "a deeper parent",     [] { return makeZip ({ { "Pack/../../b.txt", "b" } }); },                    "is not a plain relative name" },
        { "an absolute name",    [] { return makeZip ({ { "/tmp/b.txt", "b" } }); },                          "is not a plain relative name" },
        { "a back-slash",        [] { return makeZip ({ { "Pack\\..\\b.txt", "b" } }); },                     "is not a plain relative name" },
        { "the home folder",     [] { return makeZip ({ { "~/b.txt", "b" } }); },                             "is not a plain relative name" },
        { "a dot segment",       [] { return makeZip ({ { "Pack/./b.txt", "b" } }); },                        "is not a plain relative name" },
        { "a NUL in a name",     withNulInName,                                                                "has a NUL in its name" },
        { "a symbolic link",     aSymbolicLink,                                                                "is a symbolic link" },
        { "an encrypted entry",  encrypted,                                                                    "is encrypted" },
        { "another compression", compressedByMethod12,                                                         "compressed by method 12" },
        { "only metadata",       [] { return makeZip ({ { "__MACOSX/._Pack", "m" } }); },                     "holds no files to install" },
        { "only a folder",       [] { return makeZip ({ { "Pack/", "" } }); },                                "holds no files to install" },
        { "no archive at all",   [] { return juce::MemoryBlock ("<html>Not here</html>", 20); },              "is not a zip archive" },
    };

    for (const auto& c : cases)
    {
        const auto result = check (c.archive());
        if (c.refusal == nullptr)
        {
            EXPECT_TRUE (result.isAccepted()) << c.what << ": " << result.refusal;
            // Metadata does not refuse an archive, but it must not be among the entries to
            // install.
            for (const auto& entry : result.entries)
                EXPECT_FALSE (entry.path.startsWith ("__MACOSX")) << c.what;
        }
        else
        {
            EXPECT_TRUE (result.refusal.contains (c.refusal)) << c.what << ": " << result.refusal;
            // A refused check lists no entries, so the good ones cannot be installed by mistake.
            EXPECT_TRUE (result.entries.empty()) << c.what;
        }
    }
}

TEST_F (ArchiveInstallTest, AnArchiveMustFitOnTheStagingAndTheDestinationVolumes)
{
    // The 5000 equal letters deflate to far less, so the refusal below shows that the unpacked
    // size is what counts.
    const auto archive = makeZip ({ { "Pack/a.txt", juce::String::repeatedString ("a", 5000) } });

    for (const auto& full : { downloads(), destination() })
    {
        // Only one of the two folders is short, by a single byte, while the other has 1 GiB. Each
        // of the two checks is therefore tested by itself.
        const ScopedFreeSpace space ([full] (const juce::File& folder) { return folder == full ? 4999 : 1 << 30; });
        const auto result = check (archive);
        EXPECT_TRUE (result.refusal.contains ("5000 bytes do not fit in the 4999 bytes free for " + full.getFullPathName()))
            << result.refusal;
    }
}

TEST_F (ArchiveInstallTest, ADamagedDeflateStreamInstallsNothingAndTheOldFilesStay)
{
    const auto oldA = destination().getChildFile ("Pack/a.txt"), oldB = destination().getChildFile ("Pack/b.txt");
    // makeFile fills a file with the text "installed", which the checks at the end look for.
    makeFile (oldA);
    makeFile (oldB);

    // The first entry is stored and sound, so that it is in place when the
    // second one fails; the second's deflate stream is cut by zeros.
    juce::String text;
    // The text has to be long enough for its deflate stream to run well past the bytes that are
    // zeroed below.
    for (int i = 0; i < 4000; ++i)
        text << "line " << i << " of a lesson that compresses well\n";
    auto zip = makeZip ({ { "Pack/a.txt", "new a", 0 }, { "Pack/b.txt", text } });
    // The first local header is at position 0, so a search from 4 on finds the second entry's.
    const auto second = findSignature (zip, kLocalHeader, 4);
    // The header takes 30 bytes and the name "Pack/b.txt" 10 more, so bytes 200 to 399 lie inside
    // the compressed data.
    std::fill (zip.begin() + second + 200, zip.begin() + second + 400, 0);

    const auto checked = check (zip);
    // The headers are untouched, so the check accepts the archive, and the damage only shows when
    // the entry is unpacked.
    ASSERT_TRUE (checked.isAccepted()) << checked.refusal;

    const auto result = installCheckedArchive (checked, destination(), downloads());
    EXPECT_TRUE (result.error.contains ("Pack/b.txt unpacks to")) << result.error;
    EXPECT_TRUE (result.files.isEmpty());
    // The new a.txt was sound, yet the old one must be back: an install takes effect as a whole or
    // not at all.
    EXPECT_EQ (oldA.loadFileAsString(), "installed");
    EXPECT_EQ (oldB.loadFileAsString(), "installed");
    // The three are the Pack folder and its two files, so neither backups nor half-written files
    // are left beside them.
    EXPECT_EQ (destination().findChildFiles (juce::File::findFilesAndDirectories, true).size(), 3);
    EXPECT_TRUE (downloads().findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty());
}

TEST_F (ArchiveInstallTest, TheItemIsMergedIntoWhatIsInstalledAndReplacesOnlyWhatItBrings)
{
    makeFile (destination().getChildFile ("Pack/a.txt"));            // replaced
    makeFile (destination().getChildFile ("Pack/own notes.txt"));    // not the item's: stays
    // This file has to give way, or the folder for sub/c.txt could not be made.
    makeFile (destination().getChildFile ("Pack/sub"));              // a file where the item has a folder
    makeFile (destination().getChildFile ("Other Pack/Master.xml")); // another pack

    const auto checked = check (makeZip ({ { "Pack/a.txt", "new a" }, { "Pack/sub/c.txt", "c" } }));
    ASSERT_TRUE (checked.isAccepted()) << checked.refusal;
    const auto result = installCheckedArchive (checked, destination(), downloads());
    ASSERT_TRUE (result.isInstalled()) << result.error;

    // The paths are relative to the destination and name files only; the folder Pack/sub, made on
    // the way, is not listed.
    EXPECT_EQ (result.files, juce::StringArray ({ "Pack/a.txt", "Pack/sub/c.txt" }));
    EXPECT_EQ (destination().getChildFile ("Pack/a.txt").loadFileAsString(), "new a");
    EXPECT_EQ (destination().getChildFile ("Pack/sub/c.txt").loadFileAsString(), "c");
    EXPECT_EQ (destination().getChildFile ("Pack/own notes.txt").loadFileAsString(), "installed");
    EXPECT_EQ (destination().getChildFile ("Other Pack/Master.xml").loadFileAsString(), "installed");
    EXPECT_TRUE (downloads().findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty());
}

} // namespace
} // namespace tonequill::test
