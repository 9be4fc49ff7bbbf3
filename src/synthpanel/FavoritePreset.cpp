/*
 * Builds a favourite by laying the panel's values over a copy of the reset patch, then writes it
 * as a preset file. The save runs its checks in sequence and leaves at the first failure, so the
 * folder is created only after the name, the reset patch and the destination have passed. The
 * panel itself is only read.
 */
#include "FavoritePreset.h"

#include "SynthComponent.h"

namespace tonequill
{

namespace
{
    constexpr int kLockedToTarget = 2;

    void setUnlocked (juce::XmlElement& patch, const juce::Component& control, int lockState, const juce::String& value)
    {
        // A locked control is skipped silently, so whatever the reset patch holds under its name
        // stays in the copy.
        if (lockState != kLockedToTarget)
            patch.setAttribute (control.getName(), value);
    }
}

FavoriteResult checkFavoriteName (const juce::String& name)
{
    if (name.isEmpty())
        return FavoriteResult::emptyName;

    if (name.containsAnyOf ("/\\") || name == "." || name == "..")
        return FavoriteResult::notAPlainName;

    return FavoriteResult::saved;
}

PresetAttributes makeFavoriteAttributes (const SynthComponent& panel, const juce::XmlElement& resetPatch)
{
    // setAttribute keeps an existing attribute in its place and appends a new one.
    juce::XmlElement patch (resetPatch);

    for (auto* slider : panel.sliders)
        setUnlocked (patch, *slider, slider->lockState.load(), formatPresetNumber (slider->getValue()));

    for (auto* box : panel.comboBoxes)
        setUnlocked (patch, *box, box->lockState.load(), juce::String (box->getSelectedId()));

    for (auto* toggle : panel.toggleButtons)
        setUnlocked (patch, *toggle, toggle->lockState.load(), toggle->getToggleState() ? "1" : "0");

    PresetAttributes attributes;
    attributes.reserve ((size_t) patch.getNumAttributes());

    for (int i = 0; i < patch.getNumAttributes(); ++i)
        attributes.push_back ({ patch.getAttributeName (i), patch.getAttributeValue (i) });

    return attributes;
}

FavoriteResult saveFavorite (const SynthComponent& panel, const juce::String& resetFilePath,
                             const juce::File& folder, const juce::String& name)
{
    // Here saved only means that the name passed; nothing has been written yet.
    if (const auto problem = checkFavoriteName (name); problem != FavoriteResult::saved)
        return problem;

    // The path test comes first because juce::File expects an absolute path; an empty or relative
    // one is reported as missing.
    if (! juce::File::isAbsolutePath (resetFilePath) || ! juce::File (resetFilePath).existsAsFile())
        return FavoriteResult::resetFileMissing;

    const auto resetPatch = readPresetFile (juce::File (resetFilePath));

    if (resetPatch == nullptr)
        return FavoriteResult::resetFileUnreadable;

    const auto file = folder.getChildFile (name);

    // getChildFile returns an absolute path unchanged, and JUCE counts a leading "~" as absolute
    // outside Windows, so a name without separators can still lead out of the folder.
    if (! file.isAChildOf (folder))
        return FavoriteResult::notAPlainName;

    if (file.exists())
        return FavoriteResult::nameTaken;

    // The order matters: the attributes are gathered and written only if the folder exists or
    // could be made.
    if (! folder.createDirectory() || ! writePresetFile (file, makeFavoriteAttributes (panel, *resetPatch)))
        return FavoriteResult::writeFailed;

    return FavoriteResult::saved;
}

} // namespace tonequill
