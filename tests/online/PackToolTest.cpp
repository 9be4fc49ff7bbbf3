// The pack tool: a pack built and unpacked again gives back its source
// bytes, and its index element tells the archives' true sizes and digests.

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>
#include "PackBuilder.h"
#include "online/PackIndex.h"

namespace tonequill::test
{
namespace
{

// Writes a small pack source into a temporary folder, runs buildPack() on it and holds the
// returned index element against the archives on disk and their unpacked contents. SetUp() lays
// out the description and the files it refers to, and a test may replace any of them with write()
// before building. A failed build is recognised by a null indexElement with the reason in error.
class PackToolTest : public ::testing::Test
{
protected:
    // Only its unique path is used, as a folder that write() creates, which is why TearDown()
    // deletes it recursively.
    juce::TemporaryFile folder;
    juce::File source, output;

    void SetUp() override
    {
        source = folder.getFile().getChildFile ("source");
        output = folder.getFile().getChildFile ("output");
        write ("pack.xml", R"(<pack name="Demo Pack" displayName="Demo Pack" version="4" studio="south">
                                <group dir="library" path="Challenges" note="lessons">
                                  <item name="Demo Pack" source="lessons">
                                    <generate path="Demo Pack/Noise.mp4" bytes="5000" seed="7"/>
                                  </item>
                                </group>
                                <group dir="documents" path="Sheets">
                                  <item name="Chart" fileExtension="txt" source="sheets"/>
                                </group>
                              </pack>)");
        write ("lessons/Demo Pack/Master.xml", "<master name=\"Demo Pack\"/>");
        write ("lessons/Demo Pack/01 Level/01 Lesson/Index.xml", "<challenge/>");
        juce::MemoryBlock film (30000);
        // The fixed seed gives the same film bytes in every run. Its folder already exists because
        // Index.xml was written there just before.
        juce::Random (3).fillBitsRandomly (film.getData(), film.getSize());
        ASSERT_TRUE (source.getChildFile ("lessons/Demo Pack/01 Level/01 Lesson/Demo.mp4").replaceWithData (film.getData(), film.getSize()));
        write ("sheets/Chart.txt", "cutoff, then resonance\n");
    }

    void TearDown() override { folder.getFile().deleteRecursively(); }

    void write (const juce::String& path, const juce::String& text)
    {
        const auto file = source.getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }
};

TEST_F (PackToolTest, APackUnpacksToItsSourceBytesAndItsIndexDescribesTheArchives)
{
    const auto built = buildPack (source, output, "{base}/items/demo");
    ASSERT_NE (built.indexElement, nullptr) << built.error;
    const auto& pack = *built.indexElement;

    EXPECT_EQ (pack.getStringAttribute ("studio"), "south");
    EXPECT_EQ (pack.getChildElement (0)->getStringAttribute ("note"), "lessons");

    const auto* chart = pack.getChildElement (1)->getChildElement (0);
    EXPECT_EQ (chart->getStringAttribute ("fileExtension"), "txt");
    // The source folder matters only for building and must not reach the index.
    EXPECT_FALSE (chart->hasAttribute ("source"));
    // Group and item are counted from 1: second group, first item, then the item's name.
    EXPECT_EQ (chart->getStringAttribute ("url"), "{base}/items/demo/g2i1-Chart.zip");

    int entries = 0;
    for (auto* group : pack.getChildIterator())
    {
        for (auto* item : group->getChildIterator())
        {
            // The part after the last slash is the archive's name in the output folder, such as
            // g2i1-Chart.zip.
            const auto archive = output.getChildFile (getItemUrl (*item).fromLastOccurrenceOf ("/", false, false));
            ASSERT_TRUE (archive.existsAsFile()) << archive.getFullPathName();
            // Sizes are in units of 1024 * 1024 bytes. One byte is about 0.95e-6 of that, so a
            // size two bytes off already fails.
            EXPECT_NEAR (getItemSize (*item), (double) archive.getSize() / (1024.0 * 1024.0), 1.0e-6);
            EXPECT_EQ (item->getStringAttribute ("sha256"), juce::SHA256 (archive).toHexString());

            const auto unpacked = folder.getFile().getChildFile ("unpacked").getChildFile (archive.getFileNameWithoutExtension());
            juce::ZipFile zip (archive);
            ASSERT_TRUE (zip.uncompressTo (unpacked).wasOk());
            for (int i = 0; i < zip.getNumEntries(); ++i, ++entries)
            {
                const auto name = zip.getEntry (i)->filename;
                // This file is generated during the build and has no source to compare with, so
                // only its length is checked.
                if (name == "Demo Pack/Noise.mp4")
                {
                    EXPECT_EQ (unpacked.getChildFile (name).getSize(), 5000);
                    continue;
                }
                // Entry names are relative to the item's source folder: "Demo Pack/Master.xml"
                // comes from "lessons/Demo Pack/Master.xml".
                const auto original = source.getChildFile ((name == "Chart.txt" ? "sheets/" : "lessons/") + name);
                juce::MemoryBlock expected, got;
                ASSERT_TRUE (original.loadFileAsData (expected)) << name;
                ASSERT_TRUE (unpacked.getChildFile (name).loadFileAsData (got)) << name;
                EXPECT_EQ (got, expected) << name;
            }
        }
    }
    // Four from the lessons archive (Master.xml, Index.xml, Demo.mp4 and Noise.mp4) and Chart.txt
    // from the other.
    EXPECT_EQ (entries, 5);

    // Built again, the archives are the same bytes.
    const auto again = buildPack (source, folder.getFile().getChildFile ("again"), "{base}/items/demo");
    ASSERT_NE (again.indexElement, nullptr);
    // The elements carry the SHA-256 digests, so equal elements mean equal archives. Passing false
    // makes the order of attributes count as well.
    EXPECT_TRUE (again.indexElement->isEquivalentTo (built.indexElement.get(), false));
}

TEST_F (PackToolTest, AMissingSourceFolderIsAnError)
{
    // Replaces the description from SetUp() with one whose source folder was never created.
    write ("pack.xml", R"(<pack name="P"><group dir="library" path=""><item name="P" source="nowhere"/></group></pack>)");

    const auto built = buildPack (source, output, "{base}");
    EXPECT_EQ (built.indexElement, nullptr);
    EXPECT_TRUE (built.error.contains ("nowhere")) << built.error;
}

} // namespace
} // namespace tonequill::test
