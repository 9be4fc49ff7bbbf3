#pragma once

// Where presets live. The factory presets are machine-wide content; the
// user's own presets (with the sub-folders "User Presets" and "Favorites")
// are beside the settings file; the reset patch is content of the course.
// Message thread (they read the program-wide folders).

#include <juce_core/juce_core.h>

namespace tonequill
{

/** <system data>/Vireon/Presets/, ending with "/". Lesson-pack downloads of
    the install group "globalPresets" go here too. */
juce::String getFactoryPresetFolder();

/** <user data>/Vireon/Presets: the root of the user's presets. */
juce::File getUserPresetRoot();

/** getUserPresetRoot()/User Presets: where "Save..." starts and "Open..." first opens. */
juce::File getUserPresetFolder();

/** getUserPresetRoot()/Favorites */
juce::File getFavouritesFolder();

/** contentFolder + "Challenges/Reset": the patch a reset of the synth loads. */
juce::String getResetFilePath();

} // namespace tonequill
