/*
 * Holds the program-wide values and works out the folders behind them. The folder getters read the
 * environment anew at each call, while initialiseProgramFolders stores the paths it builds, so a
 * variable changed later moves the getters' answers but not the stored paths. Until that call the
 * stored folders are empty, so it has to come before any use of them.
 */
#include "ProgramValues.h"

namespace tonequill
{

const juce::String pathSeparator ("/");
juce::String contentFolder;
juce::String audioFolder;
juce::File usersMasterFile;
std::unique_ptr<juce::XmlElement> usersMasterXml;
std::unique_ptr<juce::XmlElement> adjustmentsXml;
juce::StringArray knownMidiInputs;
juce::String supportEmailAddress;
int mainDisplayWidth = 0;
int mainDisplayHeight = 0;

namespace
{
    // The first variable holding an absolute path wins; an unset, empty or relative one is passed
    // over. With TONEQUILL_USER_DATA=data and XDG_CONFIG_HOME=/srv/conf the result is /srv/conf.
    juce::File folderFromEnvironment (const char* ownVariable, const char* xdgVariable, const char* homeRelative)
    {
        for (auto* name : { ownVariable, xdgVariable })
        {
            const auto value = juce::SystemStats::getEnvironmentVariable (name, {});

            if (juce::File::isAbsolutePath (value))
                return juce::File (value);
        }

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (homeRelative);
    }
}

juce::File getSystemDataFolder()
{
    return folderFromEnvironment ("TONEQUILL_SYSTEM_DATA", "XDG_DATA_HOME", ".local/share");
}

juce::File getUserDataFolder()
{
    return folderFromEnvironment ("TONEQUILL_USER_DATA", "XDG_CONFIG_HOME", ".config");
}

namespace
{
    juce::File userFolder (const char* ownVariable, juce::File::SpecialLocationType location)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (ownVariable, {});
        return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File::getSpecialLocation (location);
    }
}

juce::File getDocumentsFolder()
{
    return userFolder ("TONEQUILL_DOCUMENTS", juce::File::userDocumentsDirectory);
}

juce::File getDesktopFolder()
{
    return userFolder ("TONEQUILL_DESKTOP", juce::File::userDesktopDirectory);
}

void initialiseProgramFolders()
{
    contentFolder = getSystemDataFolder().getFullPathName() + pathSeparator + "Tonequill" + pathSeparator;
    // Needs contentFolder set first, which already ends with a separator: system data in /srv
    // gives /srv/Tonequill/Audio/.
    audioFolder = contentFolder + "Audio" + pathSeparator;
    usersMasterFile = juce::File (getUserDataFolder().getFullPathName() + pathSeparator + "Tonequill"
                                  + pathSeparator + "UsersMaster.xml");
}

} // namespace tonequill
