#include "PresetFolders.h"

#include "app/settings/ProgramValues.h"

namespace tonequill
{

juce::String getFactoryPresetFolder()
{
    return getSystemDataFolder().getFullPathName() + pathSeparator + "Vireon" + pathSeparator
         + "Presets" + pathSeparator;
}

juce::File getUserPresetRoot()
{
    return getUserDataFolder().getChildFile ("Vireon").getChildFile ("Presets");
}

juce::File getUserPresetFolder()
{
    return getUserPresetRoot().getChildFile ("User Presets");
}

juce::File getFavouritesFolder()
{
    return getUserPresetRoot().getChildFile ("Favorites");
}

juce::String getResetFilePath()
{
    return contentFolder + "Challenges" + pathSeparator + "Reset";
}

} // namespace tonequill
