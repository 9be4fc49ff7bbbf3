// The local download record: its bytes when new, what a list opening does to
// it, the one group-matching rule, sizes, and an unreadable record.

#include <thread>
#include "OnlineTestSupport.h"
#include "app/settings/OutsideXml.h"
#include "online/DownloadRecord.h"
#include "online/PackIndex.h"

namespace tonequill::test
{
namespace
{

// A refused text is reported with the parser's reason and gives a null pointer. The move is needed
// because root is a member of parsed, which a return does not move by itself.
std::unique_ptr<juce::XmlElement> xml (const char* text)
{
    auto parsed = parseOutsideXml (juce::String::fromUTF8 (text));
    EXPECT_NE (parsed.root, nullptr) << parsed.refusal << "\n" << text;
    return std::move (parsed.root);
}

// Changes are made through DownloadRecord and mostly checked by reading the file again, so a
// change that stayed in memory would be noticed.
class DownloadRecordTest : public OnlineTest
{
protected:
    juce::File recordFile() const { return contentFile ("localDownloadRecord.xml"); }

    /** What the download list does for one pack when it opens. */
    void openList (const juce::XmlElement& pack)
    {
        // The record is opened from its file on each call, so calling this twice acts like two
        // separate openings of the list, with nothing carried over in memory.
        auto record = DownloadRecord::open();
        auto* entry = record->findEntry (pack.getStringAttribute ("name"));
        if (entry == nullptr)
            entry = record->createEntry (pack);
        ASSERT_NE (entry, nullptr);
        EXPECT_TRUE (record->reconcile (*entry, pack));
    }

    std::unique_ptr<juce::XmlElement> readRecord() const
    {
        // This goes around DownloadRecord, whose opening could repair or replace the file before
        // the test sees it. The result is null if the file cannot be read.
        return readOutsideXmlFile (recordFile()).root;
    }
};

TEST_F (DownloadRecordTest, ANewRecordIsAnEmptyDownloadsRootWithCrLfLineEnds)
{
    // The file must be missing first, or the check would show an older record and not the one
    // ensureFile writes.
    EXPECT_FALSE (recordFile().exists());
    EXPECT_EQ (DownloadRecord::ensureFile(), recordFile());

    // The comparison is by exact text: a declaration, an empty line and a root without children,
    // each line ended by a carriage return and a line feed.
    EXPECT_EQ (recordFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<downloads/>\r\n");
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (DownloadRecordTest, ARecordThatCannotBeCreatedIsReportedWithTheFileErrorMessage)
{
    ASSERT_TRUE (juce::File (contentFolder).getParentDirectory().createDirectory());
    // With a plain file under the folder's name the folder cannot be made, and so neither can the
    // record inside it.
    makeFile (juce::File (contentFolder).getParentDirectory().getChildFile ("Tonequill"));  // a file where the folder goes

    DownloadRecord::ensureFile();

    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "Sorry. There is a File error: ");
    // Only a part of the message is checked, as the rest may vary with the file concerned.
    EXPECT_TRUE (boxes[0].message.contains ("Please contact Tonequill support.")) << boxes[0].message;
}

//==============================================================================
struct OpeningCase
{
    // Printed when a case fails, since all cases run in one test.
    const char* what;
    const char* pack;                    // the index's pack element
    // Written to disk before the list opens. With nullptr the opening itself has to create the
    // record.
    const char* recordBefore;            // the record file, or nullptr for none
    // A path that begins with "Documents/" goes below the documents folder instead.
    std::vector<const char*> onDisk;     // below the system data folder
    // More than one shows whether a repeated opening adds anything twice.
    int openings;
    // The order of the child elements counts in the comparison, the order of attributes does not.
    const char* recordAfter;
};

// Sizes are multiplied by 1.04 in single precision and written with 20 digits: 10 gives
// 10.399999618530273438, the float nearest to 10.4, and 3 gives 3.1199998855590820312. An index
// item missing from the disk gets no installItem, as B of size 5.5 shows. A group recorded under
// the older path keeps that path while new items are added to it, and a tracker already there in
// lower case is used instead of a second one. New elements go after the existing ones.
const OpeningCase openingCases[] = {
    { "every attribute of the pack and its groups is kept",
      R"(<pack name="Strings" displayName="Strings" description="Bowed" version="3" minimumTonequillVersion="16000"
               language="spanish" studio="north">
           <g dir="library" path="Challenges" label="lessons"><i name="Strings" url="u" size="1"/></g>
         </pack>)",
      nullptr, {}, 1,
      R"(<downloads>
           <item name="Strings" displayName="Strings" description="Bowed" version="3" minimumTonequillVersion="16000"
                 language="spanish" studio="north">
             <installGroup dir="library" path="Challenges" label="lessons"/>
           </item>
           <NewPackTracker><pack name="Strings"/></NewPackTracker>
         </downloads>)" },

    { "an item found on disk is recorded with 1.04 times its size in %.20g",
      R"(<pack name="P"><g dir="library" path="Challenges"><i name="A" url="https://h.test/A.zip" size="10"/>
           <i name="B" url="https://h.test/B.zip" size="5.5"/></g></pack>)",
      nullptr, { "Tonequill/Challenges/A" }, 1,
      R"(<downloads>
           <item name="P"><installGroup dir="library" path="Challenges">
             <installItem name="A" url="https://h.test/A.zip" size="10.399999618530273438"/>
           </installGroup></item>
           <NewPackTracker><pack name="P"/></NewPackTracker>
         </downloads>)" },

    { "an item deleted by hand is dropped",
      R"(<pack name="P"><g dir="documents" path="Sheets"><i name="A.pdf" url="u" size="1"/>
           <i name="B.pdf" url="v" size="1"/></g></pack>)",
      R"(<downloads><item name="P"><installGroup dir="documents" path="Sheets">
           <installItem name="A.pdf" url="u" size="1.0399999618530273438"/>
           <installItem name="B.pdf" url="v" size="1.0399999618530273438"/>
         </installGroup></item></downloads>)",
      { "Documents/Sheets/B.pdf" }, 1,
      R"(<downloads><item name="P"><installGroup dir="documents" path="Sheets">
           <installItem name="B.pdf" url="v" size="1.0399999618530273438"/>
         </installGroup></item>
         <NewPackTracker><pack name="P"/></NewPackTracker></downloads>)" },

    { "a group recorded under the older, longer path is the index group's",
      R"(<pack name="P"><g dir="library" path="Challenges"><i name="A" url="u" size="1"/>
           <i name="B" url="v" size="3"/></g></pack>)",
      R"(<downloads><item name="P"><installGroup dir="library" path="Application Support/Resources/Challenges">
           <installItem name="A" url="u" size="1.0399999618530273438"/>
         </installGroup></item></downloads>)",
      { "Tonequill/Challenges/A", "Tonequill/Challenges/B" }, 1,
      R"(<downloads><item name="P"><installGroup dir="library" path="Application Support/Resources/Challenges">
           <installItem name="A" url="u" size="1.0399999618530273438"/>
           <installItem name="B" url="v" size="3.1199998855590820312"/>
         </installGroup></item>
         <NewPackTracker><pack name="P"/></NewPackTracker></downloads>)" },

    { "urlSep and sizeSep take the place of url and size",
      R"(<pack name="P"><g dir="globalPresets" path="Pads"><i name="Warm" url="u1" urlSep="u2" size="1" sizeSep="2.5"/></g></pack>)",
      nullptr, { "Vireon/Presets/Pads/Warm" }, 1,
      R"(<downloads><item name="P"><installGroup dir="globalPresets" path="Pads">
           <installItem name="Warm" url="u2" size="2.5999999046325683594"/>
         </installGroup></item>
         <NewPackTracker><pack name="P"/></NewPackTracker></downloads>)" },

    { "makeDir and fileExtension complete the expected location",
      R"(<pack name="P"><g dir="library" path="Extras"><i name="Notes" makeDir="Texts" fileExtension="txt" url="u" size="0.5"/>
           <i name="Sheet" fileExtension="txt" url="v" size="0.5"/></g></pack>)",
      nullptr, { "Tonequill/Extras/Texts/Notes.txt" }, 1,
      R"(<downloads><item name="P"><installGroup dir="library" path="Extras">
           <installItem name="Notes" url="u" size="0.51999998092651367188"/>
         </installGroup></item>
         <NewPackTracker><pack name="P"/></NewPackTracker></downloads>)" },

    { "NewPackTracker gains each pack once, however often the list opens",
      R"(<pack name="P"><g dir="library" path="Challenges"/></pack>)",
      R"(<downloads><newpacktracker><pack name="Older"/></newpacktracker></downloads>)",
      {}, 3,
      R"(<downloads><newpacktracker><pack name="Older"/><pack name="P"/></newpacktracker>
           <item name="P"><installGroup dir="library" path="Challenges"/></item></downloads>)" },

    { "items with refused names are neither recorded nor dropped",
      R"(<pack name="P"><g dir="library" path="Challenges"><i name=".." url="u" size="1"/>
           <i name="../Escape" url="v" size="1"/></g></pack>)",
      R"(<downloads><item name="P"><installGroup dir="library" path="Challenges">
           <installItem name="../Escape" url="v" size="1"/>
         </installGroup></item></downloads>)",
      { "Tonequill/Challenges/Other" }, 1,
      R"(<downloads><item name="P"><installGroup dir="library" path="Challenges">
           <installItem name="../Escape" url="v" size="1"/>
         </installGroup></item>
         <NewPackTracker><pack name="P"/></NewPackTracker></downloads>)" },
};

TEST_F (DownloadRecordTest, OpeningTheListBringsTheRecordInLineWithTheDisk)
{
    for (const auto& c : openingCases)
    {
        // Each case starts without record or files, or leftovers from the one before would be
        // recorded as installed items.
        recordFile().deleteFile();
        getSystemDataFolder().deleteRecursively();
        getDocumentsFolder().deleteRecursively();

        if (c.recordBefore != nullptr)
        {
            // The deletions above can have taken the folder away, and the record cannot be written
            // without it.
            ASSERT_TRUE (recordFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (xml (c.recordBefore)->writeTo (recordFile()));
        }
        for (auto* path : c.onDisk)
        {
            // "Documents/" has 10 characters, so "Documents/Sheets/B.pdf" becomes "Sheets/B.pdf"
            // below the documents folder. Other paths are taken as they stand, below the system
            // data folder.
            const juce::String relative (path);
            makeFile (relative.startsWith ("Documents/") ? getDocumentsFolder().getChildFile (relative.substring (10))
                                                         : getSystemDataFolder().getChildFile (relative));
        }

        // The pack is parsed once and the same element is used for each opening, as an unchanged
        // index would be.
        const auto pack = xml (c.pack);
        for (int i = 0; i < c.openings; ++i)
            openList (*pack);

        const auto after = readRecord();
        // A missing record stops the test here, because the next check uses the pointer.
        ASSERT_NE (after, nullptr) << c.what;
        // The argument true ignores the order of attributes. The whole record is printed on
        // failure, since the comparison itself does not say where the two differ.
        EXPECT_TRUE (after->isEquivalentTo (xml (c.recordAfter).get(), true))
            << c.what << "\n" << after->toString().toStdString();
    }
    // Checked after the last case, so it covers them all: none of these openings reports an error.
    EXPECT_TRUE (boxes.isEmpty());
}

TEST_F (DownloadRecordTest, TheWholeIndexIsReconciledAtOnceAsRowByRow)
{
    const auto index = xml (R"(<packs><pack name="The Groundwork"><g dir="library" path="Challenges"/></pack>
                                 <pack name="P"><g dir="library" path="Challenges"><i name="A" url="u" size="1"/></g></pack>
                                 <pack name="Q"><g dir="documents" path="Q"><i name="B" url="v" size="2"/></g></pack></packs>)");
    // Only P's item is on disk, so the two ways must agree on an item that is present and on Q's,
    // which is missing.
    makeFile (contentFile ("Challenges/A"));

    // The core pack is skipped here by the test itself, whereas reconcileAll below is given the
    // whole index and has to leave it out on its own.
    for (auto* pack : index->getChildIterator())
        if (pack->getStringAttribute ("name") != "The Groundwork")
            openList (*pack);
    const auto rowByRow = readRecord();

    // Without this the second way would find finished entries and the comparison would prove
    // nothing.
    recordFile().deleteFile();
    EXPECT_TRUE (DownloadRecord::open()->reconcileAll (*index));

    const auto atOnce = readRecord();
    ASSERT_NE (atOnce, nullptr);
    // With false the order of attributes counts too, so both ways have to write the elements
    // alike.
    EXPECT_TRUE (atOnce->isEquivalentTo (rowByRow.get(), false)) << atOnce->toString();
    EXPECT_EQ (atOnce->getNumChildElements(), 3);   // P, Q and the tracker: no row, no entry for the core pack
}

TEST_F (DownloadRecordTest, ARecordedDownloadGoesIntoTheMatchingGroupAndIsSaved)
{
    const auto pack = xml (R"(<pack name="P"><g dir="library" path="Challenges"><i name="A" url="u" size="2"/></g>
                                <g dir="documents" path=""><i name="B" url="v" size="1"/></g></pack>)");
    auto record = DownloadRecord::open();
    auto* entry = record->createEntry (*pack);
    // The entry now has the older path while the jobs below carry the index's "Challenges". The
    // item can only land in this group if the two paths are treated as the same.
    entry->getChildElement (0)->setAttribute ("path", "Application Support/Resources/Challenges");

    const auto* group = pack->getChildElement (0);
    // The test does not save by itself; the file read further down holds the item because
    // recordDownload saves it.
    EXPECT_TRUE (record->recordDownload (*entry, DownloadJob::of (*group, *group->getChildElement (0))));

    // The same item again, so that the changed dir is the only reason for it not to be recorded.
    auto job = DownloadJob::of (*group, *group->getChildElement (0));
    job.dir = "globalPresets";   // no group of this pack: not recorded, and saved all the same
    // The result tells whether the record was saved, not whether an item was added: no group
    // matches here and it is still true.
    EXPECT_TRUE (record->recordDownload (*entry, job));

    const auto saved = readRecord();
    ASSERT_NE (saved, nullptr);
    const auto* legacy = saved->getChildElement (0)->getChildElement (0);
    // Still one item after two calls, so the second job added nothing to this group.
    ASSERT_EQ (legacy->getNumChildElements(), 1);
    // The index gives size 2, and 2 x 1.04 in single precision is written as
    // 2.0799999237060546875.
    EXPECT_EQ (legacy->getChildElement (0)->getStringAttribute ("size"), "2.0799999237060546875");
    // The second group belongs to the documents folder and must not have received the job either.
    EXPECT_EQ (saved->getChildElement (0)->getChildElement (1)->getNumChildElements(), 0);
}

TEST_F (DownloadRecordTest, TheRecordIsChangedOnTheMessageThreadOnly)
{
    const auto pack = xml (R"(<pack name="P"><g dir="library" path="Challenges"><i name="A" url="u" size="2"/></g></pack>)");
    auto record = DownloadRecord::open();
    auto* entry = record->createEntry (*pack);
    // Taken after the entry was created, so any later difference in the file could only come from
    // the thread.
    const auto before = recordFile().loadFileAsString();

    // They start as true, so that a false below must have come from the call itself.
    bool recorded = true, reconciled = true, saved = true;
    // Each of the three calls that change or save the record is tried from the other thread. The
    // record, the entry and the pack are captured by reference and outlive the thread, because it
    // is joined in this same scope.
    std::thread downloadThread ([&]
    {
        const auto* group = pack->getChildElement (0);
        recorded = record->recordDownload (*entry, DownloadJob::of (*group, *group->getChildElement (0)));
        reconciled = record->reconcile (*entry, *pack);
        saved = record->save();
    });
    // The join comes before the results are read, so there is no race on the flags or on the
    // entry.
    downloadThread.join();

    EXPECT_FALSE (recorded);
    EXPECT_FALSE (reconciled);
    EXPECT_FALSE (saved);
    // A refused call leaves the entry in memory as it was, and the file checked next as well.
    EXPECT_EQ (entry->getChildElement (0)->getNumChildElements(), 0);
    EXPECT_EQ (recordFile().loadFileAsString(), before);
}

TEST_F (DownloadRecordTest, AnUnreadableRecordIsMovedAsideAndRebuiltFromTheDisk)
{
    // The text breaks off inside a tag, so it cannot be parsed as XML.
    const juce::String damaged ("<downloads><item name=\"P\"><installGroup dir=\"library\"");
    ASSERT_TRUE (recordFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (recordFile().replaceWithText (damaged));
    makeFile (contentFile ("Challenges/A"));
    const auto pack = xml (R"(<pack name="P"><g dir="library" path="Challenges"><i name="A" url="u" size="1"/></g></pack>)");

    openList (*pack);
    // The second opening finds the rebuilt record. A single box afterwards shows that the damage
    // is reported once and not at each opening.
    openList (*pack);

    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "The download record could not be read");
    EXPECT_TRUE (boxes[0].message.contains ("localDownloadRecord.xml.corrupt")) << boxes[0].message;
    // The damaged file is kept byte for byte under the new name, so nothing the user had is lost
    // in the rebuilding.
    EXPECT_EQ (contentFile ("localDownloadRecord.xml.corrupt").loadFileAsString(), damaged);

    const auto rebuilt = readRecord();
    ASSERT_NE (rebuilt, nullptr);
    // The damaged record told nothing of A, so its entry can only come from the file found on
    // disk.
    EXPECT_TRUE (isItemRecorded (rebuilt->getChildElement (0), "library", "Challenges", "A"));
}

TEST_F (DownloadRecordTest, ARecordWithAnotherRootIsUnreadableToo)
{
    ASSERT_TRUE (recordFile().getParentDirectory().createDirectory());
    // This is well-formed XML, so the parser accepts it; the name of the root element makes it
    // unusable as a record.
    ASSERT_TRUE (recordFile().replaceWithText ("<users/>"));

    const auto record = DownloadRecord::open();

    // The caller still gets a usable record with the proper root, and the old file is set aside
    // just like a damaged one.
    EXPECT_EQ (record->getRoot().getTagName(), "downloads");
    EXPECT_EQ (record->getMovedAside().getFileName(), "localDownloadRecord.xml.corrupt");
    EXPECT_EQ (boxes.size(), 1);
}

//==============================================================================
struct StateCase
{
    const char* what;
    // Parsed anew in the test for each case; the pointer given to getPackState is null when this
    // is.
    const char* entry;   // nullptr for no entry
    PackState expected;
};

// Three items in two groups. They have neither address nor size, because the state follows from
// the groups and item names alone.
const char* const statePack = R"(<pack name="P"><g dir="library" path="Challenges"><i name="A"/><i name="B"/></g>
                                   <g dir="documents" path=""><i name="C"/></g></pack>)";

// The test below takes row 4, the one under the older path, by its index, so a row added before it
// would change what is tested there. In the last row A and B stand under another dir and do not
// count, while C does, so the pack is partial and not absent.
const StateCase stateCases[] = {
    { "no entry", nullptr, PackState::notDownloaded },
    { "groups without items", R"(<item><installGroup dir="library" path="Challenges"/><installGroup dir="documents" path=""/></item>)",
      PackState::notDownloaded },
    { "some items", R"(<item><installGroup dir="library" path="Challenges"><installItem name="A"/></installGroup>
                        <installGroup dir="documents" path=""/></item>)", PackState::partial },
    { "every item", R"(<item><installGroup dir="library" path="Challenges"><installItem name="A"/><installItem name="B"/></installGroup>
                        <installGroup dir="documents" path=""><installItem name="C"/></installGroup></item>)", PackState::installed },
    { "every item, under the older path", R"(<item>
                        <installGroup dir="library" path="Application Support/Resources/Challenges"><installItem name="A"/><installItem name="B"/></installGroup>
                        <installGroup dir="documents" path=""><installItem name="C"/></installGroup></item>)", PackState::installed },
    { "a group too few", R"(<item><installGroup dir="library" path="Challenges"><installItem name="A"/><installItem name="B"/></installGroup></item>)",
      PackState::partial },
    { "the dir differs", R"(<item><installGroup dir="globalPresets" path="Challenges"><installItem name="A"/><installItem name="B"/></installGroup>
                        <installGroup dir="documents" path=""><installItem name="C"/></installGroup></item>)", PackState::partial },
};

TEST (PackStateTest, StatusRulesUseTheOneGroupMatch)
{
    const auto pack = xml (statePack);
    for (const auto& c : stateCases)
    {
        // Kept in a variable so that the element lives until the comparison is done.
        const auto entry = c.entry != nullptr ? xml (c.entry) : nullptr;
        EXPECT_EQ (getPackState (*pack, entry.get()), c.expected) << c.what;
    }

    const auto noGroups = xml ("<pack name=\"P\"/>");
    const auto emptyEntry = xml ("<item name=\"P\"/>");
    // With no groups there is nothing that could be missing, so an entry is enough for
    // "installed". Without an entry the state would be notDownloaded, as in the first case.
    EXPECT_EQ (getPackState (*noGroups, emptyEntry.get()), PackState::installed);

    // What the downloader skips as already installed follows the same rule.
    const auto legacy = xml (stateCases[4].entry);
    // Asked with the index's short path, an entry recorded under the longer one matches.
    EXPECT_TRUE (isItemRecorded (legacy.get(), "library", "Challenges", "B"));
    // The match works in one direction: the caller must pass the path as the index writes it. The
    // longer spelling finds nothing, although the entry itself holds it.
    EXPECT_FALSE (isItemRecorded (legacy.get(), "library", "Application Support/Resources/Challenges", "B"));
    // Upper and lower case count in the path.
    EXPECT_FALSE (isItemRecorded (legacy.get(), "library", "challenges", "B"));
}

//==============================================================================
TEST (PackSizesTest, SizesAreSinglePrecisionTruncatedToTenths)
{
    // A plain number is read, with spaces around it or an exponent allowed. Text that is not
    // wholly a number gives 0 instead of its leading part, so "12 MB" is not 12. Negative,
    // infinite and overflowing values such as "1e999" give 0 as well, so one bad size cannot spoil
    // a sum.
    struct { const char* text; float expected; } readings[] = {
        { "12.5", 12.5f }, { " 3 ", 3.0f }, { "1e3", 1000.0f }, { ".5", 0.5f },
        { "12 MB", 0.0f }, { "12,5", 0.0f }, { "abc", 0.0f }, { "", 0.0f }, { "-4", 0.0f },
        { "nan", 0.0f }, { "inf", 0.0f }, { "1e999", 0.0f }, { "1.2.3", 0.0f },
    };
    // Exact equality is fine here, because each expected value has an exact float form.
    for (const auto& r : readings)
        EXPECT_EQ (readMegabytes (r.text), r.expected) << r.text;

    // The second item has both attributes, and sizeSep wins even though it cannot be read. Falling
    // back to its size of 5.5 would give 21 x 1.04 = 21.84, shown as 21.8.
    const auto pack = xml (R"(<pack><g><i size="10"/><i size="5.5" sizeSep="abc"/></g><g><i size="5.5"/></g></pack>)");
    EXPECT_FLOAT_EQ (getPackMegabytes (*pack), 16.1f);   // 1.04 x 15.5 = 16.12; sizeSep "abc" counts 0

    // The sizes add up to 1109999997, and with the factor to about 1.154e9. In tenths that is
    // about 1.15e10, far above the int limit of 2147483647, so cutting off through an int would go
    // wrong.
    const auto huge = xml (R"(<pack><g><i size="9999999"/><i size="99999999"/><i size="999999999"/></g></pack>)");
    EXPECT_GT (getPackMegabytes (*huge), 1.1e9f);         // more tenths than an int holds

    // Recorded sizes already contain the factor: 10.4 + 5.72 = 16.12 is cut to 16.1. Applying 1.04
    // again would give 16.7. The element named "other" is not an installItem, so its 100 is left
    // out.
    const auto entry = xml (R"(<item><installGroup><installItem size="10.399999618530273438"/>
                                 <installItem size="5.7199997901916503906"/><other size="100"/></installGroup></item>)");
    EXPECT_FLOAT_EQ (getInstalledMegabytes (entry.get()), 16.1f);
    // A pack without an entry has no size on disk, and callers may pass the null pointer directly.
    EXPECT_EQ (getInstalledMegabytes (nullptr), 0.0f);
}

TEST (PackIndexTest, AReplyThatIsNotXmlGivesNoList)
{
    // Plain words, an empty reply, an error page with open tags and an index whose pack element is
    // not closed are all refused. A half-received index therefore gives no rows instead of a few.
    for (auto* reply : { "error", "", "<html><body>Internal error", "not xml at all", "<packs><pack></packs>" })
        EXPECT_EQ (parsePackIndex (reply), nullptr) << reply;

    // The counterpart with its tags closed, so the refusals above are not simply a parser that
    // accepts nothing.
    EXPECT_NE (parsePackIndex ("<packs><pack name=\"P\"/></packs>"), nullptr);
}

} // namespace
} // namespace tonequill::test
