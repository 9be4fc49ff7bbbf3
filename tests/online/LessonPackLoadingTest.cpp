// Loading a lesson pack into a user's course, headless: the merge of an
// integration pack into its host section, the version check, the first-load
// registration with its backup, and the refusals, which leave the user file
// as it was.

#include "OnlineTestSupport.h"
#include "app/settings/OutsideXml.h"
#include "online/LessonPackLoading.h"
#include "users/CourseTree.h"
#include "users/UserProfile.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{
    // The attribute's name and the shorter one shown for it. The marks come out in this order,
    // whatever the order in the XML, so the expected texts don't depend on it.
    const std::pair<const char*, const char*> kShownAttributes[] {
        { "ul", "ul" }, { "lessonPack", "pack" }, { "integration", "integration" } };

    /** The lessons of a section, level by level: "A: h100 p250(ul=true,pack=Bass) | B: ...",
        with a lesson's "ul", "lessonPack" and "integration" when it has them. */
    juce::String describeSection (const juce::XmlElement& section)
    {
        // Every child of the section is taken as a level and every child of a level as a lesson,
        // without a look at the tags, so an element of another kind would show up in the text too.
        juce::StringArray levels;
        for (const auto* level : section.getChildIterator())
        {
            juce::StringArray lessons;
            for (const auto* lesson : level->getChildIterator())
            {
                juce::StringArray marks;
                for (const auto& [attribute, shown] : kShownAttributes)
                    if (lesson->hasAttribute (attribute))
                        marks.add (juce::String (shown) + "=" + lesson->getStringAttribute (attribute));

                lessons.add (lesson->getStringAttribute ("name") + (marks.isEmpty() ? "" : "(" + marks.joinIntoString (",") + ")"));
            }
            // A level without lessons still appears, as "B:", so that one lost or added in a merge
            // would be noticed.
            levels.add (level->getStringAttribute ("name") + ":" + (lessons.isEmpty() ? "" : " " + lessons.joinIntoString (" ")));
        }
        return levels.joinIntoString (" | ");
    }
}

TEST (IntegrationMerge, EachPackLessonFindsItsPlaceByIdOrStaysOut)
{
    struct Case
    {
        const char* what;
        const char* host;       // the levels of the host section "Core"
        // Lessons are matched by id within the level of the same id; the names only serve to
        // recognise them in the result.
        const char* pack;       // the levels of the pack "Bass"
        const char* expected;   // describeSection afterwards
        // How often the save callback runs. A swap counts once, although it changes the host's
        // lesson as well as adding one.
        int saves;
    };
    // A lesson goes after the last host lesson with a lower id: 250 lands after 200 and before
    // 300, while 50 is below them all and stays out. When the lesson before is finished, ul
    // becomes true: p150 opens behind h100, while p250 keeps false behind the unfinished h200. A
    // swap needs a host lesson of equal id, lands right behind it and takes its unlocked state;
    // both are then marked as swaps, each with its own pack's name. A host level without lessons
    // offers no place, so p150 stays out there.
    const Case cases[] {
        { "added between 200 and 300",
          R"(<level name="A" id="1"><lesson name="h100" id="100"/><lesson name="h200" id="200"/><lesson name="h300" id="300"/></level>)",
          R"(<level id="1"><lesson name="p250" id="250"/></level>)",
          "A: h100 h200 p250(pack=Bass) h300", 1 },
        { "below every host id, with no id, with -1: not merged",
          R"(<level name="A" id="1"><lesson name="h100" id="100"/><lesson name="h200" id="200"/></level>)",
          R"(<level id="1"><lesson name="p50" id="50"/><lesson name="pNone"/><lesson name="pMinus" id="-1"/></level>)",
          "A: h100 h200", 0 },
        { "after a finished lesson it opens; otherwise it keeps its own ul",
          R"(<level name="A" id="1"><lesson name="h100" id="100" finished="true"/><lesson name="h200" id="200" finished="false"/></level>)",
          R"(<level id="1"><lesson name="p150" id="150" ul="false"/><lesson name="p250" id="250" ul="false"/></level>)",
          "A: h100 p150(ul=true,pack=Bass) h200 p250(ul=false,pack=Bass)", 2 },
        { "swap beside a host lesson with an empty or no lessonPack, unlocked with it",
          R"(<level name="A" id="1"><lesson name="h100" id="100" ul="true" lessonPack=""/><lesson name="h200" id="200" ul="false"/></level>)",
          R"(<level id="1"><lesson name="s100" id="100" integration="swap"/><lesson name="s200" id="200" integration="swap"/></level>)",
          "A: h100(ul=true,pack=Core,integration=swap) s100(ul=true,pack=Bass,integration=swap) "
          "h200(ul=false,pack=Core,integration=swap) s200(pack=Bass,integration=swap)", 2 },
        { "swap whose only twin belongs to a third pack: not merged",
          R"(<level name="A" id="1"><lesson name="h100" id="100"/><lesson name="t200" id="200" lessonPack="Lead"/></level>)",
          R"(<level id="1"><lesson name="s200" id="200" integration="swap"/></level>)",
          "A: h100 t200(pack=Lead)", 0 },
        { "a level that matches nothing, after one that matched",
          R"(<level name="A" id="1"><lesson name="h100" id="100"/></level>)",
          R"(<level id="1"><lesson name="p150" id="150"/></level><level id="7"><lesson name="p700" id="700"/></level>)",
          "A: h100 p150(pack=Bass)", 1 },
        { "level id 0 finds the first host level without an id",
          R"(<level name="A" id="1"><lesson name="h100" id="100"/></level><level name="B"><lesson name="b100" id="100"/></level>)",
          R"(<level id="0"><lesson name="p150" id="150"/></level><level><lesson name="pX" id="150"/></level>)",
          "A: h100 | B: b100 p150(pack=Bass)", 1 },
        { "a pack level without lessons, a host level without lessons",
          R"(<level name="A" id="1"><lesson name="h100" id="100"/></level><level name="B" id="2"/>)",
          R"(<level id="1"/><level id="2"><lesson name="p150" id="150"/></level>)",
          "A: h100 | B:", 0 },
    };

    for (const auto& c : cases)
    {
        // Parsed anew for every row, because the merge changes the host's tree in place.
        const auto host = parseOutsideXml (juce::String ("<section name=\"Core\">") + c.host + "</section>").root;
        const auto pack = parseOutsideXml (juce::String ("<master name=\"Bass\" trueLessonPack=\"Core\">") + c.pack + "</master>").root;
        ASSERT_NE (host, nullptr) << c.what;
        ASSERT_NE (pack, nullptr) << c.what;

        // The callback stands in for saving the user's file, so the merge can be tested without a
        // profile or a disk.
        int saves = 0;
        // The third argument is the host pack's name: in a swap it is what a host lesson with an
        // empty or missing lessonPack is given.
        mergeIntegrationPack (*pack, *host, "Core", [&saves] { ++saves; });

        // Comparing the whole section, not just the new lesson, also shows that the host's other
        // lessons kept their place and marks.
        EXPECT_EQ (describeSection (*host), c.expected) << c.what;
        EXPECT_EQ (saves, c.saves) << c.what << ": a save after each lesson placed";
    }
}

TEST (IntegrationMerge, TheNewLessonCarriesThePackLessonsAttributesInOrderWithThePacksName)
{
    const auto host = parseOutsideXml (R"(<section name="Core"><level id="1"><lesson name="h100" id="100"/></level></section>)").root;
    const auto pack = parseOutsideXml (R"(<master name="Bass"><level id="1"><lesson name="p150" lessonPack="Old" id="150" path="01 p" type="quiz"/></level></master>)").root;

    // A null callback is allowed: the lesson is placed and nothing is saved.
    mergeIntegrationPack (*pack, *host, "Core", nullptr);

    // Place 1, right after h100, because 150 is above 100.
    const auto* added = host->getChildElement (0)->getChildElement (1);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (added->getTagName(), "lesson");
    // Read by index, because the order is part of what is checked: lessonPack keeps its second
    // place while its value changes from "Old" to "Bass", the name on the pack's root.
    juce::StringArray attributes;
    for (int i = 0; i < added->getNumAttributes(); ++i)
        attributes.add (added->getAttributeName (i) + "=" + added->getAttributeValue (i));
    EXPECT_EQ (attributes.joinIntoString (" "), "name=p150 lessonPack=Bass id=150 path=01 p type=quiz");
}

namespace
{
    /** A user whose course is the demo course, with its file and backups in
        the temporary folders; packs are written into the content folder. */
    class PackLoadingTest : public OnlineTest
    {
    protected:
        juce::File userFile;
        std::unique_ptr<UserProfile> profile;
        // Days the profile's clock has moved on since the user was set up.
        int backupDay = 0;

        void SetUp() override
        {
            // The base class goes first, since the folders that startUser writes to are its work.
            OnlineTest::SetUp();
            startUser();
        }

        /** Anna as she starts, with no backups and no pack "Bass" installed. */
        void startUser()
        {
            // Tests with a table call this again for every row, so whatever the row before left on
            // disk is removed here.
            contentFile ("Challenges/Bass").deleteRecursively();
            usersMasterFile.getParentDirectory().getChildFile ("User Backups").deleteRecursively();
            backupDay = 0;

            // The user's course is the demo course from the content folder named at build time, so
            // the ids and lesson names the tests expect depend on that file.
            const auto core = juce::File (TONEQUILL_CONTENT_DIR).getChildFile ("Tonequill/Challenges/The Groundwork/Master.xml");
            auto course = readOutsideXmlFile (core).root;
            // This leaves only startUser. Within SetUp the failure still keeps the test from
            // running, but a row that calls startUser itself would go on.
            ASSERT_NE (course, nullptr) << core.getFullPathName();

            // The user's document: the name and current section as attributes, then the course
            // itself and the list of packs loaded so far.
            auto props = std::make_unique<juce::XmlElement> ("props");
            props->setAttribute ("username", "Anna");
            props->setAttribute ("currentSection", "The Groundwork");
            // The new parent takes ownership of the course, so the pointer has to be released here
            // or it would be deleted twice.
            props->addChildElement (course.release());
            // The core pack is registered from the start, as it is already part of the course.
            props->createNewChildElement ("loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", "The Groundwork");

            // The backups live beside the settings file, one a day: every
            // backup here is dated a day later, so that each one stays.
            ASSERT_TRUE (usersMasterFile.create());
            userFile = root.getChildFile ("Anna.tql");
            // A new profile for every start, so nothing held in memory by the last one reaches the
            // next row.
            profile = std::make_unique<UserProfile>();
            // Every reading of the clock, not every backup, moves it on by a day. The first gives
            // noon on the first day of January, since months count from 0 here.
            profile->clock = [this] { return juce::Time (2026, 0, 1, 12, 0) + juce::RelativeTime::days (backupDay++); };
            // The path is set before anything is saved, and the document is installed before its
            // current section can be looked up.
            profile->setUserFile (userFile.getFullPathName());
            profile->installDocument (std::move (props));
            profile->locateCurrentSection();
            // Puts the starting state on disk, which is the text a refused pack must leave
            // unchanged.
            ASSERT_TRUE (profile->save());
        }

        void TearDown() override
        {
            // Members live on until after TearDown, so the profile is let go here, before the base
            // class cleans up beneath it.
            profile.reset();
            OnlineTest::TearDown();
        }

        // Writes the pack's folder and its Master.xml. The text "NONE" leaves the folder there
        // without the file, which is the case of a missing master file.
        void writePack (const juce::String& folder, const juce::String& text)
        {
            const auto file = contentFile ("Challenges/" + folder + "/Master.xml");
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            if (text != "NONE")
            {
                ASSERT_TRUE (file.replaceWithText (text));
            }
        }

        int countBackups() const
        {
            // Counts only files directly in the folder; when the folder doesn't exist yet the
            // answer is 0, which is what a start without backups gives.
            return usersMasterFile.getParentDirectory().getChildFile ("User Backups")
                       .getNumberOfChildFiles (juce::File::findFiles);
        }

        // The names in the order they were registered, since a new entry is added at the end of
        // the list.
        juce::StringArray registeredPacks() const
        {
            juce::StringArray names;
            for (const auto* pack : childrenWithTag (findChildWithTag (profile->props.get(), "loadedPacks"), "pack"))
                names.add (pack->getStringAttribute ("name"));
            return names;
        }

        juce::String describeCourse() const
        {
            // The result is used without a check, so the course must contain this section; the
            // demo course installed by startUser does.
            return describeSection (*findChildNamed (profile->master, CourseTag::section, "The Groundwork"));
        }
    };

    /** An integration pack of one lesson for the demo course's first level. */
    juce::String bassPack (const juce::String& rootAttributes)
    {
        // The attributes are put into the tag as they are, so the caller writes them with their
        // quotes, or passes an empty string for a root without a name. The host pack is named in
        // trueLessonPack, and the level's id 100 must match one in the demo course for the lesson
        // to be merged.
        return "<master " + rootAttributes + " trueLessonPack=\"The Groundwork\"><level id=\"100\">"
               "<lesson name=\"Extra Bass\" path=\"01 Extra\" id=\"250\" type=\"challenge\" ul=\"false\" finished=\"false\" score=\"0\"/>"
               "</level></master>";
    }
}

TEST_F (PackLoadingTest, TheChecksComeInOrderAndARefusedPackChangesNothing)
{
    struct Case
    {
        const char* what;
        juce::String master;            // "NONE": the folder without a master file
        bool registered;                // "Bass" is registered before
        // The outcome tells how far the checks got, and the columns after it what had already
        // happened by then.
        PackLoadOutcome outcome;
        const char* alertTitle;         // empty when loaded
        // True for a pack not yet registered, even if its load fails later on; false when the
        // version check stops it first.
        bool firstLoad;
        // Only loads that get as far as a readable master file make a backup, and only the first
        // time.
        int backups;
        juce::StringArray packsAfter;
    };
    const juce::StringArray core { "The Groundwork" };
    const juce::StringArray withBass { "The Groundwork", "Bass" };
    // The version comes first, also for a registered pack: 16503 is still accepted and 16504 is
    // not. Then a new pack's master file must exist and be readable. Only after that is the backup
    // made and the host section looked for, so "a host not in the course" is the one refusal that
    // leaves a backup behind.
    const Case cases[] {
        { "no version",              bassPack ("name=\"Bass\""),                                     false, PackLoadOutcome::loaded,            "",                           true,  1, withBass },
        { "16503",                   bassPack ("name=\"Bass\" minimumTonequillVersion=\"16503\""),   false, PackLoadOutcome::loaded,            "",                           true,  1, withBass },
        { "16504",                   bassPack ("name=\"Bass\" minimumTonequillVersion=\"16504\""),   false, PackLoadOutcome::updateNeeded,      "Please update Tonequill",    false, 0, core },
        { "16504, registered",       bassPack ("name=\"Bass\" minimumTonequillVersion=\"16504\""),   true,  PackLoadOutcome::updateNeeded,      "Please update Tonequill",    false, 0, withBass },
        { "no master file",          "NONE",                                                         false, PackLoadOutcome::masterFileMissing, "The master file is missing", true,  0, core },
        { "a master that is not XML", "<master name=\"Bass\"><level>",                               false, PackLoadOutcome::masterFileCorrupt, "Bass is missing or corrupt", true,  0, core },
        { "a host not in the course", "<master name=\"Bass\" trueLessonPack=\"Elsewhere\"/>",         false, PackLoadOutcome::hostPackMissing,   "The host pack is missing",   true,  1, core },
        { "registered: loaded again", bassPack ("name=\"Bass\""),                                    true,  PackLoadOutcome::loaded,            "",                           false, 0, withBass },
    };

    for (const auto& c : cases)
    {
        startUser();
        writePack ("Bass", c.master);
        if (c.registered)
        {
            // Registered by hand, without a merge, so the course has no "Extra Bass" yet. That
            // makes it visible if a registered pack were merged once more.
            findChildWithTag (profile->props.get(), "loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", "Bass");
            ASSERT_TRUE (profile->save());
        }
        // Taken after all preparation, so that any difference later comes from registerLessonPack.
        const auto before = userFile.loadFileAsString();

        const auto result = registerLessonPack (*profile, "Bass");

        EXPECT_EQ (result.outcome, c.outcome) << c.what;
        EXPECT_EQ (result.firstLoad, c.firstLoad) << c.what;
        // A successful load has an empty title, so this one comparison serves for both kinds of
        // row.
        EXPECT_EQ (getPackRefusalAlert (result.outcome, "Bass", "help@example.org", "https://example.org/account").title,
                   c.alertTitle) << c.what;
        EXPECT_EQ (countBackups(), c.backups) << c.what;
        EXPECT_EQ (registeredPacks(), c.packsAfter) << c.what;

        // Only a first load merges: a registered pack also answers loaded, but leaves the course
        // alone.
        const bool merged = c.outcome == PackLoadOutcome::loaded && c.firstLoad;
        EXPECT_EQ (describeCourse().contains ("Extra Bass"), merged) << c.what;
        // This covers more than the refusals: loading a registered pack again must not write to
        // the file either.
        if (! merged)
        {
            EXPECT_EQ (userFile.loadFileAsString(), before) << c.what << ": the file is as it was";
        }
    }
}

TEST_F (PackLoadingTest, APackCountsAsLoadedUnderTheCallersNameOrItsOwn)
{
    struct Case
    {
        const char* what;
        juce::String rootAttributes;
        const char* entry;      // the name it is registered under
    };
    // The pack is entered under the name on its root, or under the folder's name when the root has
    // none.
    const Case cases[] {
        { "the root's name differs from the folder", "name=\"Bass Deluxe\"", "Bass Deluxe" },
        { "the root has no name",                    "",                     "Bass" },
    };

    for (const auto& c : cases)
    {
        startUser();
        writePack ("Bass", bassPack (c.rootAttributes));

        // The caller says "Bass" both times, even when the entry reads "Bass Deluxe". The second
        // load must still find that entry, or the pack would be merged, backed up and listed
        // twice.
        ASSERT_EQ (registerLessonPack (*profile, "Bass").outcome, PackLoadOutcome::loaded) << c.what;
        // Made current before the state is noted, because the lesson total compared below is
        // written in this step.
        makeLessonPackCurrent (*profile, "Bass");
        // Both values are copies, so the second load can't change what it is compared with.
        const auto courseAfterFirst = describeCourse();
        const auto lessonsAfterFirst = currentSectionXml->getStringAttribute ("totalLessons");

        const auto again = registerLessonPack (*profile, "Bass");
        makeLessonPackCurrent (*profile, "Bass");

        EXPECT_EQ (again.outcome, PackLoadOutcome::loaded) << c.what;
        EXPECT_FALSE (again.firstLoad) << c.what << ": no second film";
        // One backup from the first load; the second adds none, although the clock would have let
        // another one stand.
        EXPECT_EQ (countBackups(), 1) << c.what;
        EXPECT_EQ (registeredPacks(), juce::StringArray ({ "The Groundwork", c.entry })) << c.what;
        EXPECT_EQ (describeCourse(), courseAfterFirst) << c.what << ": merged once";
        EXPECT_EQ (currentSectionXml->getStringAttribute ("totalLessons"), lessonsAfterFirst) << c.what;
    }
}

TEST_F (PackLoadingTest, TheLoadedPackBecomesTheCourseAtItsFirstUnfinishedLesson)
{
    writePack ("Bass", bassPack ("name=\"Bass\""));
    // Even the core pack's entry is taken away. The load still succeeds, because the host is
    // looked for in the course and not in this list, and the list afterwards shows that the host
    // isn't registered along with the pack.
    findChildWithTag (profile->props.get(), "loadedPacks")->deleteAllChildElements();

    ASSERT_EQ (registerLessonPack (*profile, "Bass").outcome, PackLoadOutcome::loaded);
    makeLessonPackCurrent (*profile, "Bass");

    // The pack's lessons are in its host's section, which stays current; the
    // host's own lessons without "integration" count for the pack as well.
    const auto onDisk = readOutsideXmlFile (userFile).root;
    // Read back from disk, so the checks below also prove that the change was saved and not just
    // made in memory.
    ASSERT_NE (onDisk, nullptr);
    // The stored name is the pack's, while the section in use is the host's; the two differ for an
    // integration pack, so neither can be derived from the other.
    EXPECT_EQ (onDisk->getStringAttribute ("currentSection"), "Bass");
    ASSERT_NE (currentSectionXml, nullptr);
    EXPECT_EQ (currentSectionXml->getStringAttribute ("name"), "The Groundwork");
    // Counted from the course instead of written as a number, so the test holds when lessons are
    // added to the demo course.
    int expected = 0;
    for (const auto* level : childrenWithTag (currentSectionXml, CourseTag::level))
        for (const auto* lesson : childrenWithTag (level, CourseTag::lesson))
            expected += isOwnLesson (*lesson, "Bass") ? 1 : 0;
    // The count is read from the first section of the saved course, so the test relies on the host
    // standing first there.
    EXPECT_EQ (onDisk->getChildByName ("master")->getChildElement (0)->getIntAttribute ("totalLessons"), expected);
    // A lesson of the demo course, not the pack's own "Extra Bass": the search for an unfinished
    // lesson starts at the beginning of the host's section.
    EXPECT_EQ (onDisk->getStringAttribute ("currentLesson"), "A Tour of the Panel");
    EXPECT_EQ (registeredPacks(), juce::StringArray ({ "Bass" }));
}

TEST (PackRefusalAlert, EachPieceIsTranslatedOnItsOwnWithTheServiceSettings)
{
    struct Case
    {
        PackLoadOutcome outcome;
        const char* title;
        const char* message;
    };
    // Only the update message uses the account address; the other three name the contact address.
    // For a corrupt file the pack's name moves into the title.
    const Case cases[] {
        { PackLoadOutcome::updateNeeded, "Please update Tonequill",
          "You'll need the latest version of Tonequill to launch Bass. Login at https://example.org/account and download the link labeled \"App Only\"" },
        { PackLoadOutcome::hostPackMissing, "The host pack is missing", "The host pack for Bass is missing. Please contact help@example.org" },
        { PackLoadOutcome::masterFileMissing, "The master file is missing", "The Master.xml file for Bass is missing. Please contact help@example.org" },
        { PackLoadOutcome::masterFileCorrupt, "Bass is missing or corrupt", "Please contact help@example.org" },
    };

    for (const auto& c : cases)
    {
        const auto alert = getPackRefusalAlert (c.outcome, "Bass", "help@example.org", "https://example.org/account");
        EXPECT_EQ (alert.title, c.title);
        EXPECT_EQ (alert.message, c.message);
    }

    // With a translation each piece is looked up alone; the master file's
    // last sentence stays as it is.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n\"Please contact \" = \"Contacte a \"\n\" is missing. \" = \" falta. \"\n", false));
    // The keys are whole pieces with their spaces: " is missing. " becomes " falta. ", while "The
    // host pack for " has no entry and stays as it is. The account address may be empty, as this
    // message doesn't use it.
    EXPECT_EQ (getPackRefusalAlert (PackLoadOutcome::hostPackMissing, "Bass", "help@example.org", {}).message,
              "The host pack for Bass falta. Contacte a help@example.org");
    // The contact piece stays in English here although the same mapping has an entry for it.
    EXPECT_EQ (getPackRefusalAlert (PackLoadOutcome::masterFileMissing, "Bass", "help@example.org", {}).message,
              "The Master.xml file for Bass falta. Please contact help@example.org");
    // The mapping belongs to the whole process, so without this reset the tests that run later
    // would get translated texts.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
