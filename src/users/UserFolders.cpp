/*
 * Turns remembered settings and a typed user name into places for the file dialogs. Both start
 * folders use one lookup that yields an empty juce::File for anything unusable, so the caller
 * tests for that value and moves on to its next choice. The proposed file joins a start folder
 * with a cleaned name.
 */
#include "UserFolders.h"

#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    /** The folder that a settings attribute names, when it exists. */
    juce::File rememberedFolder (const char* attribute)
    {
        if (usersMasterXml == nullptr)
            return {};

        const auto path = usersMasterXml->getStringAttribute (attribute);
        // A relative path is turned away here because juce::File expects an absolute one.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return {};

        const juce::File folder (path);
        return folder.isDirectory() ? folder : juce::File();
    }
}

juce::File getNewUserStartFolder()
{
    if (const auto saved = rememberedFolder ("lastSavedDirectory"); saved != juce::File())
        return saved;

    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const juce::File ownFolder (documents.getFullPathName() + pathSeparator + "Tonequill");
    return ownFolder.createDirectory() ? ownFolder : documents;
}

juce::File getLoadUserStartFolder()
{
    for (const auto* attribute : { "lastLoadDirectory", "lastSavedDirectory" })
        if (const auto folder = rememberedFolder (attribute); folder != juce::File())
            return folder;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::String makeUserFileName (const juce::String& username)
{
    auto name = username.replaceCharacters ("/\\", "--");

    // One pass can leave a pair behind: "...." becomes ".." and only the second pass makes it ".".
    while (name.contains (".."))
        name = name.replace ("..", ".");

    return name + ".tql";
}

juce::File getProposedUserFile (const juce::File& startFolder, const juce::String& username)
{
    return juce::File (startFolder.getFullPathName() + pathSeparator + makeUserFileName (username));
}

} // namespace tonequill
