/*
 * Turns a pack's master file into changes to the user's XML document, in two calls:
 * registerLessonPack first, then makeLessonPackCurrent once the outcome is loaded. Registration
 * returns at the first check that fails, before the "pack" entry is written, and that entry is
 * what a later call looks for to skip the merge. Merging copies lessons into a host section that
 * is already part of profile.master, so the second call finds them by looking up a section and
 * never reads the pack's file. The alert text for a refusal is built separately, from the outcome
 * alone.
 */
#include "LessonPackLoading.h"

#include "app/settings/OutsideXml.h"
#include "users/ContentPaths.h"
#include "users/CourseTree.h"
#include "users/UserProfile.h"
#include "users/VersionText.h"

namespace tonequill
{

namespace
{
    const juce::String kLoadedPacksTag ("loadedPacks");
    const juce::String kPackTag ("pack");

    juce::XmlElement& getLoadedPacks (juce::XmlElement& props)
    {
        // Migration always makes the list; a hand-edited file may lack it.
        if (auto* packs = findChildWithTag (&props, kLoadedPacksTag))
            return *packs;

        return *props.createNewChildElement (kLoadedPacksTag);
    }

    // An entry without a "name" reads as an empty string, so an empty rootName must not be
    // compared: it would match such an entry and the pack would pass as loaded. Example: with the
    // folder "Blues" and the root name "Blues Basics", an entry of either name is a match.
    bool isRegistered (const juce::XmlElement& loadedPacks, const juce::String& packName, const juce::String& rootName)
    {
        for (const auto* pack : childrenWithTag (&loadedPacks, kPackTag))
        {
            const auto name = pack->getStringAttribute ("name");
            if (name == packName || (rootName.isNotEmpty() && name == rootName))
                return true;
        }

        return false;
    }

    /** The host lesson after which a pack lesson goes, or -1. */
    int findHostLessonIndex (const juce::XmlElement& hostLevel, const juce::XmlElement& packLesson,
                             const juce::String& hostName)
    {
        const int id = packLesson.getIntAttribute ("id", -1);
        const bool swap = packLesson.getStringAttribute ("integration") == "swap";

        // Walks backwards so that the last fitting lesson wins. With host ids 10, 20, 30 and an
        // added lesson 25, 30 is passed over and the index of 20 is returned. The index counts
        // every child element, lessons or not, because getChildElement and insertChildElement
        // count that way too.
        for (int i = hostLevel.getNumChildElements(); --i >= 0;)
        {
            const auto* host = hostLevel.getChildElement (i);
            if (host->getTagName() != CourseTag::lesson)
                continue;

            const int hostId = host->getIntAttribute ("id", -1);

            if (swap)
            {
                // Twins that other packs have placed carry those packs' names and are passed over,
                // so the match is the host's own lesson even when it has been swapped before.
                const auto hostPack = host->getStringAttribute ("lessonPack");
                if ((hostPack.isEmpty() || hostPack == hostName) && hostId == id)
                    return i;
            }
            else if (hostId >= 0 && hostId < id)
            {
                // A host lesson without an id reads -1, which is below every real id; the test for
                // 0 or more keeps it from being taken as the predecessor.
                return i;
            }
        }

        return -1;
    }

    juce::XmlElement* findHostLevel (juce::XmlElement& hostSection, int id)
    {
        for (auto* level : childrenWithTag (&hostSection, CourseTag::level))
            if (level->getIntAttribute ("id", 0) == id)
                return level;

        return nullptr;
    }
}

// Only the host section changes; the pack's tree is read and its lessons are copied. The place of
// each lesson is searched afresh, since every insertion moves the indices and a lesson just added
// may be the predecessor of the next one. Levels and lessons that find no place are skipped
// silently.
void mergeIntegrationPack (const juce::XmlElement& packRoot, juce::XmlElement& hostSection,
                           const juce::String& hostName, const std::function<void()>& saveLesson)
{
    const auto packName = packRoot.getStringAttribute ("name");

    for (const auto* packLevel : packRoot.getChildIterator())
    {
        auto* hostLevel = findHostLevel (hostSection, packLevel->getIntAttribute ("id", -1));
        if (hostLevel == nullptr || countChildrenWithTag (hostLevel, CourseTag::lesson) == 0)
            continue;

        for (const auto* packLesson : packLevel->getChildIterator())
        {
            // Needed for swap lessons above all: without an id they would read -1 and match a host
            // lesson that has none either.
            if (packLesson->getIntAttribute ("id", -1) == -1)
                continue;

            const int hostIndex = findHostLessonIndex (*hostLevel, *packLesson, hostName);
            if (hostIndex < 0)
                continue;

            auto* host = hostLevel->getChildElement (hostIndex);
            const bool swap = packLesson->getStringAttribute ("integration") == "swap";

            auto lesson = std::make_unique<juce::XmlElement> (CourseTag::lesson);
            for (int i = 0; i < packLesson->getNumAttributes(); ++i)
                lesson->setAttribute (packLesson->getAttributeName (i), packLesson->getAttributeValue (i));
            // Set after the attributes are copied, so it replaces a "lessonPack" the pack's own
            // lesson may have carried.
            lesson->setAttribute ("lessonPack", packName);

            // An added lesson opens when the lesson before it is finished; a
            // swap lesson stands beside its twin and opens with it.
            if (host->getStringAttribute (swap ? "ul" : "finished") == "true")
                lesson->setAttribute ("ul", "true");

            // The level takes ownership of the released element. The host pointer stays valid, as
            // inserting a sibling does not move existing elements.
            hostLevel->insertChildElement (lesson.release(), hostIndex + 1);

            if (swap)
            {
                // The name written here is one that findHostLessonIndex accepts, so a second pack
                // can still swap the same lesson.
                host->setAttribute ("integration", "swap");
                host->setAttribute ("lessonPack", hostName);
            }

            if (saveLesson != nullptr)
                saveLesson();
        }
    }
}

PackRegistration registerLessonPack (UserProfile& profile, const juce::String& packName)
{
    if (profile.props == nullptr)
        return { PackLoadOutcome::masterFileMissing, false };

    const auto path = getPackMasterFile (packName);
    const juce::File masterFile (path.isNotEmpty() ? path : juce::String());
    const bool exists = path.isNotEmpty() && masterFile.existsAsFile();
    // A missing file becomes an empty result with a null root, so the version check and the root's
    // name are simply passed over.
    auto parsed = exists ? readOutsideXmlFile (masterFile) : OutsideXml();

    // 1. A pack for a newer program is refused whether or not it was loaded before.
    if (parsed.root != nullptr
        && parsed.root->getIntAttribute ("minimumTonequillVersion", kDefaultMinimumPackVersion) > kTonequillVersion)
        return { PackLoadOutcome::updateNeeded, false };

    // 2. Registered under the caller's name or the root's own.
    const auto rootName = parsed.root != nullptr ? parsed.root->getStringAttribute ("name") : juce::String();
    auto& loadedPacks = getLoadedPacks (*profile.props);

    // Tested before the file's existence, so a pack registered under the caller's name still
    // counts as loaded when its master file has gone.
    if (isRegistered (loadedPacks, packName, rootName))
        return { PackLoadOutcome::loaded, false };

    // 3. A first load.
    if (! exists)
        return { PackLoadOutcome::masterFileMissing, true };

    if (parsed.root == nullptr)
        return { PackLoadOutcome::masterFileCorrupt, true };

    // Must come before the merge, which saves the user file after each lesson: by the time the
    // pack is registered, the file may have been rewritten many times.
    profile.backupUserFile();

    if (parsed.root->hasAttribute ("trueLessonPack"))
    {
        const auto hostName = parsed.root->getStringAttribute ("trueLessonPack");
        auto* hostSection = findChildNamed (profile.master, CourseTag::section, hostName);

        if (hostSection == nullptr)
            return { PackLoadOutcome::hostPackMissing, true };

        mergeIntegrationPack (*parsed.root, *hostSection, hostName, [&profile] { profile.save(); });
    }

    // Written only after the merge, so none of the refusals above leaves an entry that would make
    // the next attempt skip the work.
    loadedPacks.createNewChildElement (kPackTag)->setAttribute ("name", rootName.isNotEmpty() ? rootName : packName);
    profile.save();
    return { PackLoadOutcome::loaded, true };
}

void makeLessonPackCurrent (UserProfile& profile, const juce::String& packName)
{
    if (profile.props == nullptr)
        return;

    // Keeps the pack's own name even when the section chosen below is the host's, so the two may
    // differ for an integration pack.
    profile.props->setAttribute ("currentSection", packName);

    // The pack's own section, or for an integration pack its host's, where
    // its lessons were merged; else the first section, as on opening a file.
    auto* section = findChildNamed (profile.master, CourseTag::section, packName);
    if (section == nullptr)
        section = findChildNamed (profile.master, CourseTag::section, getLessonPackFolder (profile.props.get(), true));

    // The section is an element inside profile.master, not a copy, so work on it changes the
    // user's document.
    if (section != nullptr)
        currentSectionXml = section;
    else
        profile.locateCurrentSection();

    profile.countTotalLessons (packName);
    profile.selectFirstUnfinishedLesson();
}

// Names and addresses are joined on outside TRANS, so the translation keys stay constant whatever
// the pack is called.
PackRefusalAlert getPackRefusalAlert (PackLoadOutcome outcome, const juce::String& packName,
                                      const juce::String& supportContact, const juce::String& accountPage)
{
    const auto contact = TRANS ("Please contact ") + supportContact;

    switch (outcome)
    {
        case PackLoadOutcome::updateNeeded:
            return { TRANS ("Please update Tonequill"),
                     TRANS ("You'll need the latest version of Tonequill to launch ") + packName + TRANS (". ")
                         + TRANS ("Login at ") + accountPage
                         + TRANS (" and download the link labeled \"App Only\"") };

        case PackLoadOutcome::hostPackMissing:
            return { TRANS ("The host pack is missing"),
                     TRANS ("The host pack for ") + packName + TRANS (" is missing. ") + contact };

        case PackLoadOutcome::masterFileMissing:
            // The closing sentence is not translated here.
            return { TRANS ("The master file is missing"),
                     TRANS ("The Master.xml file for ") + packName + TRANS (" is missing. ") + "Please contact "
                         + supportContact };

        case PackLoadOutcome::masterFileCorrupt:
            return { packName + TRANS (" is missing or corrupt"), contact };

        // No alert belongs to this outcome, so it ends in the empty title and message below. With
        // no default case, a compiler can warn when a new outcome is not handled.
        case PackLoadOutcome::loaded:
            break;
    }

    return {};
}

} // namespace tonequill
