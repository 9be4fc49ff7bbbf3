#pragma once

// Reading the per-user settings stored as attributes of a user file's root
// "props". Each flag has its own reading, kept from the files older versions
// wrote, so one table says how each is read:
//   exactlyTrue   true only for the text "true" (missing: false)
//   boolean       true when the first non-blank character is 1, t, T, y or Y (missing: false)
//   notFalse      true unless the text is exactly "false" (missing: true)
// The help-video flags are read through UserProfile::hasWatchedVideo, never here.
//
// The file comes from outside, so numbers are clamped where they are read.
// Message thread only.

#include <array>
#include <juce_core/juce_core.h>

namespace tonequill
{

enum class UserFlag
{
    autoLaunchHelpVids,
    isLoopEnabled,
    tryAgainEnabled,
    isKeyboardLocked,
    sidebarIsVisible,
    changeKnobNotches,
    autoPlayEnabled,
    count
};

struct UserFlagReading
{
    enum class Rule { exactlyTrue, boolean, notFalse };

    UserFlag flag;
    const char* attribute;
    Rule rule;
};

inline constexpr std::array<UserFlagReading, (size_t) UserFlag::count> kUserFlagReadings { {
    { UserFlag::autoLaunchHelpVids, "autoLaunchHelpVids", UserFlagReading::Rule::exactlyTrue },
    { UserFlag::isLoopEnabled,      "isLoopEnabled",      UserFlagReading::Rule::exactlyTrue },
    { UserFlag::tryAgainEnabled,    "tryAgainEnabled",    UserFlagReading::Rule::exactlyTrue },
    { UserFlag::isKeyboardLocked,   "isKeyboardLocked",   UserFlagReading::Rule::exactlyTrue },
    { UserFlag::sidebarIsVisible,   "sidebarIsVisible",   UserFlagReading::Rule::boolean },
    { UserFlag::changeKnobNotches,  "changeKnobNotches",  UserFlagReading::Rule::boolean },
    { UserFlag::autoPlayEnabled,    "autoPlayEnabled",    UserFlagReading::Rule::notFalse },
} };

constexpr bool userFlagRowsInOrder()
{
    for (size_t i = 0; i < kUserFlagReadings.size(); ++i)
        if ((size_t) kUserFlagReadings[i].flag != i)
            return false;
    return true;
}
static_assert (userFlagRowsInOrder(), "one row per flag, in the order of UserFlag");

/** The flag's value in a user document; a null document reads every attribute as missing. */
bool readUserFlag (const juce::XmlElement* props, UserFlag flag);

/** The response sounds' gain, the Preferences' range: 0 to 0.6. */
constexpr double kMaxResponseVolume = 0.6;
constexpr double kDefaultResponseVolume = 0.6;

/** "responseVolume" as a gain within the range; a missing value, or one that
    is not a finite decimal number, gives the default. */
double readResponseVolume (const juce::XmlElement* props);

} // namespace tonequill
