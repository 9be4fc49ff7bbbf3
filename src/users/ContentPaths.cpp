#include "ContentPaths.h"

#include "UserProfile.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    /** A lesson folder is "{level}/{lesson}/": exactly two names, each one
        folder (a lesson path may be empty, which gives "{level}//"). */
    bool isPlainLessonFolder (const juce::String& lessonFolder)
    {
        if (! lessonFolder.endsWith (pathSeparator))
            return false;

        const auto names = juce::StringArray::fromTokens (lessonFolder.dropLastCharacters (1), pathSeparator, {});
        if (names.size() != 2)
            return false;

        for (const auto& name : names)
            if (name.isNotEmpty() && ! isPlainFolderName (name))
                return false;

        return true;
    }

    /** The path, when it really lies inside the content folder; else empty. */
    juce::String insideContentFolder (const juce::String& path)
    {
        if (! juce::File::isAbsolutePath (contentFolder))
            return {};

        return juce::File (path).isAChildOf (juce::File (contentFolder)) ? path : juce::String();
    }

    /** contentFolder + top + "/" + pack + "/" + lessonFolder + file, or empty
        when any name in it is not a plain one. */
    juce::String lessonContentPath (const char* top, const juce::String& packFolder,
                                    const juce::String& lessonFolder, const char* fileName)
    {
        if (packFolder.isEmpty() || ! isPlainLessonFolder (lessonFolder))
            return {};

        return insideContentFolder (contentFolder + top + pathSeparator + packFolder + pathSeparator
                                    + lessonFolder + fileName);
    }

    /** Whether the download record asks for the pack's Spanish films. Every
        entry is read: one "spanish" entry for the pack is enough. */
    bool wantsSpanishFilms (const juce::String& packFolder)
    {
        const juce::File record (contentFolder + "localDownloadRecord.xml");
        if (! record.existsAsFile())
            return false;

        const auto parsed = readOutsideXmlFile (record);
        bool spanish = false;

        if (parsed.root != nullptr)
            for (auto* entry : parsed.root->getChildIterator())
                if (entry->getStringAttribute ("name") == packFolder && entry->getStringAttribute ("language") == "spanish")
                    spanish = true;

        return spanish;
    }
}

bool isPlainFolderName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\");
}

juce::String getPackMasterFile (const juce::String& packName)
{
    if (! isPlainFolderName (packName))
        return {};

    return insideContentFolder (contentFolder + "Challenges" + pathSeparator + packName + pathSeparator + "Master.xml");
}

juce::String getLessonPackFolder (const juce::XmlElement* props, bool followTrueLessonPack)
{
    const auto section = getCurrentSection (props);
    if (! isPlainFolderName (section))
        return {};

    if (! followTrueLessonPack)
        return section;

    const auto masterPath = getPackMasterFile (section);
    if (masterPath.isEmpty() || ! juce::File (masterPath).existsAsFile())
        return section;

    // A master file that does not parse counts as one without "trueLessonPack".
    const auto parsed = readOutsideXmlFile (juce::File (masterPath));
    const auto truePack = parsed.root != nullptr ? parsed.root->getStringAttribute ("trueLessonPack") : juce::String();

    if (truePack.isEmpty())
        return section;

    return isPlainFolderName (truePack) ? truePack : juce::String();
}

juce::String getChallengeIndexFile (const UserProfile& profile)
{
    return lessonContentPath ("Challenges", getLessonPackFolder (profile.props.get(), true),
                              profile.lessonFolder, "Index.xml");
}

juce::String getDemonstrationFile (const UserProfile& profile, bool followTrueLessonPack)
{
    auto packFolder = getLessonPackFolder (profile.props.get(), followTrueLessonPack);

    if (packFolder.isNotEmpty() && wantsSpanishFilms (packFolder))
        packFolder += " Spanish";

    return lessonContentPath ("Demonstrations", packFolder, profile.lessonFolder, "Demo.mp4");
}

} // namespace tonequill
