// The resolver from a pack index's names to a place on disk: ordinary names
// land under their install root, hostile ones are refused.

#include "OnlineTestSupport.h"
#include "online/InstallPlaces.h"

namespace tonequill::test
{
namespace
{

// A row pairs an address with what resolving it must give. A null root marks a refusal, and the
// test then leaves the row before location is used.
struct PlaceCase
{
    // Filled by position: dir, path, makeDir, name, fileExtension, copyTo, the order in which the
    // failure label prints them.
    ItemAddress address;
    const char* root;       // "content", "Documents" or "Presets"; nullptr when refused
    const char* location;   // relative to the root
};

// The location is path, makeDir and name joined by "/", with the extension after a dot when there
// is one. "Tonequill", "Sheets", "Chart v1.2" and "pdf" give "Tonequill/Sheets/Chart v1.2.pdf", so
// a dot inside the name stays. "..." is an ordinary name, because only "." and ".." have a meaning
// as path segments.
const PlaceCase placeCases[] = {
    { { "library", "Challenges", "", "Plain Pack", "", "" },                         "content",   "Challenges/Plain Pack" },
    { { "library", "Demonstrations/Plain Pack", "", "01 Level", "", "" },            "content",   "Demonstrations/Plain Pack/01 Level" },
    { { "library", "", "", "Extra Notes", "txt", "" },                               "content",   "Extra Notes.txt" },
    { { "documents", "Tonequill", "Sheets", "Chart v1.2", "pdf", "" },               "Documents", "Tonequill/Sheets/Chart v1.2.pdf" },
    { { "globalPresets", "Pads", "", "Warm", "", "library" },                        "Presets",   "Pads/Warm" },
    { { "library", "Challenges", "", "...", "", "" },                                "content",   "Challenges/..." },
    // dir and copyTo must be one of the three keywords; an empty folder would
    // make the path absolute.
    { { "", "tmp", "", "evil", "", "" },                                             nullptr, nullptr },
    { { "system", "", "", "evil", "", "" },                                          nullptr, nullptr },
    { { "Library", "", "", "evil", "", "" },                                         nullptr, nullptr },
    { { "library", "", "", "Pack", "", "desktop" },                                  nullptr, nullptr },
    // path and makeDir: empty, or plain segments joined by "/".
    { { "library", "../Vireon", "", "Pack", "", "" },                                nullptr, nullptr },
    { { "library", "Challenges/../..", "", "Pack", "", "" },                         nullptr, nullptr },
    { { "library", "/etc", "", "Pack", "", "" },                                     nullptr, nullptr },
    { { "library", "Challenges/", "", "Pack", "", "" },                              nullptr, nullptr },
    { { "library", "Challenges//x", "", "Pack", "", "" },                            nullptr, nullptr },
    { { "library", "~root", "", "Pack", "", "" },                                    nullptr, nullptr },
    { { "library", "a\\..\\b", "", "Pack", "", "" },                                 nullptr, nullptr },
    { { "library", "Challenges", "..", "Pack", "", "" },                             nullptr, nullptr },
    { { "library", "Challenges", "./x", "Pack", "", "" },                            nullptr, nullptr },
    // name: one plain segment, never empty (an empty name and path would have
    // a removal delete the install root itself).
    { { "library", "", "", "", "", "" },                                             nullptr, nullptr },
    { { "library", "Challenges", "", "", "", "" },                                   nullptr, nullptr },
    { { "library", "Challenges", "", "..", "", "" },                                 nullptr, nullptr },
    { { "library", "Challenges", "", ".", "", "" },                                  nullptr, nullptr },
    { { "library", "Challenges", "", "../../escape", "", "" },                       nullptr, nullptr },
    { { "library", "Challenges", "", "/etc/passwd", "", "" },                        nullptr, nullptr },
    { { "library", "Challenges", "", "~", "", "" },                                  nullptr, nullptr },
    { { "library", "Challenges", "", "line\nbreak", "", "" },                        nullptr, nullptr },
    { { "library", "Challenges", "", "tab\tname", "", "" },                          nullptr, nullptr },
    { { "library", "Challenges", "", "Pack", "../x", "" },                           nullptr, nullptr },
    { { "library", "Challenges", "", "Pack", "a/b", "" },                            nullptr, nullptr },
};

class InstallPlacesTest : public OnlineTest {};

TEST_F (InstallPlacesTest, OrdinaryNamesLandUnderTheirRootAndHostileOnesAreRefused)
{
    // The table is built before any fixture runs, so it can only carry labels; they become folders
    // here, inside the test. A label other than the first two ends at the presets folder, so a new
    // root needs its own line.
    const auto rootNamed = [] (const juce::String& name)
    {
        if (name == "content")   return juce::File (contentFolder);
        if (name == "Documents") return getDocumentsFolder();
        return getSystemDataFolder().getChildFile ("Vireon/Presets");
    };

    for (const auto& c : placeCases)
    {
        const auto& a = c.address;
        // The rows have no description of their own, so the label spells out all six fields; the
        // quotes make an empty one visible.
        const auto label = "dir \"" + a.dir + "\" path \"" + a.path + "\" makeDir \"" + a.makeDir + "\" name \""
                           + a.name + "\" ext \"" + a.fileExtension + "\" copyTo \"" + a.copyTo + "\"";
        const auto place = resolveItemPlace (a);

        if (c.root == nullptr)
        {
            EXPECT_FALSE (place.isAccepted()) << label << " gave " << place.location.getFullPathName();
            // A refusal must also leave the location empty, so that no half-built path is handed
            // on with it.
            EXPECT_EQ (place.location, juce::File()) << label;
            // A refused row has no expected root or location for the checks below.
            continue;
        }

        // This ends the whole test at the first ordinary row that is refused, with the resolver's
        // own reason in the message; the later rows are then not tried.
        ASSERT_TRUE (place.isAccepted()) << label << ": " << place.refusal;
        const auto expectedRoot = rootNamed (c.root);
        EXPECT_EQ (place.root, expectedRoot) << label;
        EXPECT_EQ (place.location, expectedRoot.getChildFile (c.location)) << label;
        // A folder is not a child of itself, so this also rules out a location equal to the
        // install root.
        EXPECT_TRUE (place.location.isAChildOf (place.root)) << label;
        // The destination is the folder that holds the item. For "Extra Notes.txt", with path and
        // makeDir empty, that is the root itself.
        EXPECT_TRUE (place.location.getParentDirectory() == place.destination) << label;
        // Without copyTo there is no second root. The one accepted row that has a copyTo says
        // "library", so the content folder is expected whatever the keyword; a row copying
        // elsewhere needs this line changed.
        EXPECT_EQ (place.copyRoot, a.copyTo.isEmpty() ? juce::File() : rootNamed ("content")) << label;
    }
}

// The other test compares with the same folder functions that the test itself calls, so it can't
// notice a root outside the temporary area; this one checks that for each keyword.
TEST_F (InstallPlacesTest, EveryRootLiesInTheTestsFolder)
{
    for (auto* keyword : { "library", "documents", "globalPresets" })
    {
        EXPECT_TRUE (getInstallRoot (keyword).isAChildOf (root)) << keyword;
        // The folder comes as text ending in "/", so that a relative path can be appended as it
        // is.
        EXPECT_TRUE (getInstallFolder (keyword).endsWith ("/")) << keyword;
    }
    // An unknown keyword gives empty text, not a default folder, so it has to be refused before a
    // path is built from it.
    EXPECT_EQ (getInstallFolder ("elsewhere"), "");
}

} // namespace
} // namespace tonequill::test
