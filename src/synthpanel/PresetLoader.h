#pragma once

// Reads preset documents into a synth panel and its engine: the "Open..."
// chooser, loading a preset with validation, loading a lesson's target patch,
// and putting a patch of 69 values on the panel and into the engine. Each
// synth host owns one, made together with its panel. Message thread.

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>
#include "engine/parameters/SynthParameters.h"

namespace tonequill
{

class SynthComponent;
class SynthOwner;

class PresetLoader
{
public:
    /** Neither is owned. The folders start as the user's preset folder and
        the content's reset patch. */
    PresetLoader (SynthComponent* panel, SynthOwner* owner);

    /** The "Open..." chooser: loads the chosen file and returns its full
        path, also when it turned out not to be a preset (callers check the
        file themselves); an empty string when the user cancels. */
    juce::String choosePresetFile();

    /** True when the file was a preset and has been applied; otherwise the
        "Invalid File Choice" box, and nothing changes. */
    bool loadPresetFile (const juce::String& path);

    /** As loadPresetFile, and the values become the panel's target patch,
        set before they are applied so that controls locked to the target
        show the new target. False after the "Invalid File Choice" box. */
    bool loadTargetPatchFile (const juce::String& path);

    /** Puts 69 values (by parameter index) on the panel, where controls locked
        to the target show the target instead, and into the engine, which gets
        the values themselves, finite and within their ranges. A combo box
        whose value is no item of it shows its nearest item. Every change
        is made without notifying the panel. */
    void applyPatch (const std::array<float, kNumParameters>& values);

    SynthComponent* const panel;
    SynthOwner* const owner;            // null while there is no engine
    juce::File lastOpenFolder;          // where "Open..." starts; the folder of the last choice
    juce::File userPresetFolder;        // where "Save..." starts
    juce::String resetFilePath;         // the reset patch

private:
    /** The 69 values of a preset file, or false when it is not a preset. */
    bool readPreset (const juce::String& path, std::array<float, kNumParameters>& values) const;

    JUCE_DECLARE_NON_COPYABLE (PresetLoader)
};

/** The id of the box's item nearest to id (the lower one of two as near);
    0 for a box without items. */
int findNearestItemId (const juce::ComboBox& box, int id);

} // namespace tonequill
