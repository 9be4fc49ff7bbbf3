/*
 * Drives the collecting and recording of crash reports against real files in temporary folders. A
 * typical test drops report files, loads a settings document, then calls the functions and
 * compares up to three places: the files returned, the document in memory and the settings file on
 * disk. The last two are checked separately because collecting may itself save the document. The
 * document has to be in place before the collection, since its list decides what counts as already
 * sent.
 */
#include <gtest/gtest.h>
#include "app/settings/CrashReports.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "TemporaryDataFolders.h"

using namespace tonequill;

namespace
{
    class CrashReports : public test::TemporaryDataFolders
    {
    protected:
        juce::File folder;

        // The base class goes first, because the report folder is derived from the temporary user
        // folder that it sets up.
        void SetUp() override
        {
            TemporaryDataFolders::SetUp();
            folder = getCrashReportFolder();
            ASSERT_TRUE (folder.createDirectory());
        }

        // A failed ASSERT leaves only this helper, not the calling test, so the test goes on with
        // the files made so far.
        void addFiles (const juce::StringArray& names)
        {
            for (const auto& name : names)
                ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("report"));
        }

        static juce::StringArray namesOf (const juce::Array<juce::File>& files)
        {
            juce::StringArray names;
            for (const auto& file : files)
                names.add (file.getFileName());
            return names;
        }

        // Each entry joins tag and name, so <report name="a"/> comes back as "report:a". A missing
        // list and an empty one both give an empty array; a test that must tell them apart looks
        // for the child itself.
        static juce::StringArray sentNames (const juce::XmlElement& settings)
        {
            juce::StringArray names;
            if (const auto* list = settings.getChildByName ("crashReports"))
                for (const auto* child : list->getChildIterator())
                    names.add (child->getTagName() + ":" + child->getStringAttribute ("name"));
            return names;
        }

        // Puts the same document in memory and on disk, replacing whatever an earlier call left. A
        // text that the parser refuses stops here, before anything is written.
        void writeSettings (const juce::String& text)
        {
            usersMasterXml = parseOutsideXml (text).root;
            ASSERT_NE (usersMasterXml, nullptr);
            ASSERT_TRUE (writeSettingsFile());
        }

        juce::String fileOnDisk() const { return usersMasterFile.loadFileAsString(); }
    };
}

TEST_F (CrashReports, TheFolderIsBesideTheSettingsFile)
{
    EXPECT_EQ (folder, usersMasterFile.getParentDirectory().getChildFile ("Logs/DiagnosticReports"));
}

TEST_F (CrashReports, OnlyThePlainFilesOfTheProgramThatTheSettingsDoNotListAreUnsent)
{
    // Two of the five names can never qualify: one starts with another program's name, the other
    // has the right name but not at its start.
    addFiles ({ "Tonequill_2026-03-01.crash", "Tonequill_2026-03-02.crash", "Tonequill.log",
                "Other_2026-03-01.crash", "xTonequill.crash" });
    // Neither a folder with a matching name nor a matching file inside it may be collected, so the
    // search has to take files only and stay on one level.
    ASSERT_TRUE (folder.getChildFile ("Tonequill folder").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Tonequill folder/Tonequill_inner.crash").replaceWithText ("deeper"));
    ASSERT_TRUE (root.getChildFile ("secret").replaceWithText ("not a report"));
    // The link's own name matches, but it leads to a file outside the report folder. Collecting it
    // would hand over contents that are not a report.
    ASSERT_TRUE (root.getChildFile ("secret").createSymbolicLink (folder.getChildFile ("Tonequill_link.crash"), false));

    // Names are matched whole and exactly, whatever the child's tag.
    writeSettings ("<users><crashReports>"
                   "<report name=\"Tonequill_2026-03-01.crash\"/>"
                   "<report name=\"TONEQUILL.LOG\"/>"
                   "<report name=\"Tonequill_2026-03\"/>"
                   "<older name=\"Tonequill.log\"/>"
                   "</crashReports></users>");
    const auto before = fileOnDisk();

    // Of the three matching files, two are listed. The listed "Tonequill_2026-03" is the beginning
    // of the remaining name; if beginnings counted as matches, nothing would be left here.
    EXPECT_EQ (namesOf (collectUnsentCrashReports (folder)).joinIntoString (","), "Tonequill_2026-03-02.crash");
    // The list already exists, so collecting has nothing to add and the file keeps its exact text.
    EXPECT_EQ (fileOnDisk(), before);
}

TEST_F (CrashReports, AFirstCollectionAddsTheEmptyListToTheSettingsFileAtOnce)
{
    // Created in reverse order, so the expected a, b shows that the result is sorted by name and
    // does not follow creation.
    addFiles ({ "Tonequill_b.crash", "Tonequill_a.crash" });
    writeSettings ("<users lastUser=\"/home/ann/Ann.tql\"/>");

    EXPECT_EQ (namesOf (collectUnsentCrashReports (folder)), (juce::StringArray { "Tonequill_a.crash", "Tonequill_b.crash" }));

    // Read from disk, not from memory, to show that the collection saved the new list without a
    // further call, and kept the attribute that was there.
    const auto onDisk = readOutsideXmlFile (usersMasterFile).root;
    ASSERT_NE (onDisk, nullptr);
    ASSERT_NE (onDisk->getChildByName ("crashReports"), nullptr);
    EXPECT_EQ (onDisk->getChildByName ("crashReports")->getNumChildElements(), 0);
    EXPECT_EQ (onDisk->getStringAttribute ("lastUser"), "/home/ann/Ann.tql");
}

TEST_F (CrashReports, WithoutReportsTheSettingsAreNotTouched)
{
    struct Case { const char* what; bool makeFolder; juce::StringArray files; };
    const Case cases[] {
        { "empty folder",         true,  {} },
        { "only other programs",  true,  { "Other.crash" } },
        { "no folder",            false, {} },
    };

    for (const auto& c : cases)
    {
        // Clears the files of the previous round. The last case depends on it, as it leaves the
        // folder missing.
        folder.deleteRecursively();
        if (c.makeFolder)
        {
            ASSERT_TRUE (folder.createDirectory());
            addFiles (c.files);
        }

        writeSettings ("<users/>");
        const auto before = fileOnDisk();

        EXPECT_TRUE (collectUnsentCrashReports (folder).isEmpty()) << c.what;
        // Unlike a first collection that finds reports, this one must not add the empty list,
        // neither in memory nor in the file.
        EXPECT_EQ (usersMasterXml->getNumChildElements(), 0) << c.what;
        EXPECT_EQ (fileOnDisk(), before) << c.what;
    }
}

TEST_F (CrashReports, ASuccessfulSendRecordsItsFilesSoTheyAreNotSentAgain)
{
    addFiles ({ "Tonequill_1.crash", "Tonequill_2.crash", "Tonequill_3.crash" });
    writeSettings ("<users/>");

    auto first = collectUnsentCrashReports (folder);
    ASSERT_EQ (first.size(), 3);
    // The collection is sorted, so index 2 is Tonequill_3.crash. Leaving it out stands for a send
    // of the first two only.
    first.remove (2);
    ASSERT_TRUE (recordSentCrashReports (first));

    const auto onDisk = readOutsideXmlFile (usersMasterFile).root;
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (sentNames (*onDisk), (juce::StringArray { "report:Tonequill_1.crash", "report:Tonequill_2.crash" }));
    EXPECT_EQ (namesOf (collectUnsentCrashReports (folder)), (juce::StringArray { "Tonequill_3.crash" }));

    // A list the file lacks is made by the recording itself.
    writeSettings ("<users/>");
    // The document was just replaced by one without a list, and no collection runs in between that
    // could have added it.
    ASSERT_TRUE (recordSentCrashReports ({ folder.getChildFile ("Tonequill_3.crash") }));
    EXPECT_EQ (sentNames (*usersMasterXml), (juce::StringArray { "report:Tonequill_3.crash" }));
}

TEST_F (CrashReports, WithoutASettingsDocumentEveryReportIsUnsentAndNothingIsRecorded)
{
    addFiles ({ "Tonequill_1.crash" });
    // The fixture loads no document by itself; this test relies on that by not calling
    // writeSettings.
    ASSERT_EQ (usersMasterXml, nullptr);

    EXPECT_EQ (collectUnsentCrashReports (folder).size(), 1);
    // With no document to hold the list, recording reports failure and must not create a settings
    // file on its own.
    EXPECT_FALSE (recordSentCrashReports ({ folder.getChildFile ("Tonequill_1.crash") }));
    EXPECT_FALSE (usersMasterFile.exists());
}
