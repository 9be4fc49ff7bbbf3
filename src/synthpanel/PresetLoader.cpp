#include "PresetLoader.h"

#include <cmath>
#include "app/settings/ProgramValues.h"
#include "engine/parameters/SynthOwner.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/dialogs/FileDialogs.h"
#include "PresetDocument.h"
#include "PresetFolders.h"
#include "SynthComponent.h"

namespace tonequill
{

namespace
{
    bool isRadioToggle (int index)
    {
        return index == Param::lfoMono || index == Param::lfoPoly
            || index == Param::mono || index == Param::legato || index == Param::poly;
    }
}

int findNearestItemId (const juce::ComboBox& box, int id)
{
    int nearest = 0;

    for (int i = 0; i < box.getNumItems(); ++i)
    {
        const auto candidate = box.getItemId (i);
        const auto distance = std::abs (candidate - id);
        const auto best = std::abs (nearest - id);

        if (nearest == 0 || distance < best || (distance == best && candidate < nearest))
            nearest = candidate;
    }

    return nearest;
}

//==============================================================================
PresetLoader::PresetLoader (SynthComponent* panelToFill, SynthOwner* engineOwner)
    : panel (panelToFill),
      owner (engineOwner),
      lastOpenFolder (getUserPresetFolder()),
      userPresetFolder (getUserPresetFolder()),
      resetFilePath (getResetFilePath())
{
    jassert (panel != nullptr);
}

bool PresetLoader::readPreset (const juce::String& path, std::array<float, kNumParameters>& values) const
{
    if (! juce::File::isAbsolutePath (path))
        return false;

    const auto root = readPresetFile (juce::File (path));

    if (root == nullptr)
        return false;

    // osc1Semi has no control and no attribute: it stays 0, the tuning the
    // panel cannot change.
    values.fill (0.0f);
    panel->readPatchValues (*root, values);
    return true;
}

bool PresetLoader::loadPresetFile (const juce::String& path)
{
    std::array<float, kNumParameters> values;

    if (! readPreset (path, values))
    {
        MyAlertWindow invalid (0, TRANS ("Invalid File Choice"), "close",
                       TRANS ("The file you chose to open is not a Tonequill preset"), nullptr, {});
        return false;
    }

    applyPatch (values);
    return true;
}

bool PresetLoader::loadTargetPatchFile (const juce::String& path)
{
    std::array<float, kNumParameters> values;

    if (! readPreset (path, values))
    {
        MyAlertWindow invalid (0, TRANS ("Invalid File Choice"), "close",
                       TRANS ("The loaded file is not a Tonequill preset.\nPlease contact ") + supportEmailAddress,
                       nullptr, "stay");
        return false;
    }

    panel->targetValues = values;
    applyPatch (values);
    return true;
}

void PresetLoader::applyPatch (const std::array<float, kNumParameters>& patch)
{
    std::array<float, kNumParameters> values;

    for (int i = 0; i < kNumParameters; ++i)
        values[(size_t) i] = clampToAcceptedRange (i, patch[(size_t) i]);

    if (owner != nullptr)
        owner->allSoundOff();

    const auto shown = [this, &values] (int index, const std::atomic<int>& lockState) {
        return lockState.load() == 2 ? panel->targetValues[(size_t) index] : values[(size_t) index];
    };

    for (auto* slider : panel->sliders)
    {
        const auto index = slider->parameterIndex;
        const auto v = shown (index, slider->lockState);
        slider->setValue ((double) v, juce::dontSendNotification);
        panel->updatePulseWidthIcon (index, v);
        panel->checkSliderMatch (slider, index, v);
    }

    // Toggles before combo boxes: a voice mode sets the voice count's items
    // and selection, and the patch's own voice count then has the last word.
    for (auto* toggle : panel->toggleButtons)
    {
        const auto index = toggle->parameterIndex;
        const auto v = shown (index, toggle->lockState);

        if (v > 0.0f)
        {
            // Turning a radio toggle on switches its partners off silently;
            // the walk then shows their off lamps.
            toggle->setToggle (true, false);

            if (isRadioToggle (index))
                panel->selectRadioButton (toggle);

            panel->updateVoiceCountItems (index, 1.0f, juce::dontSendNotification);
            panel->checkButtonMatch (index, 1.0f);
        }
        else if (! isRadioToggle (index))
        {
            // A radio group's member that is on decides the group.
            toggle->setToggle (false, false);
            panel->checkButtonMatch (index, 0.0f);
        }
    }

    for (auto* box : panel->comboBoxes)
    {
        const auto index = box->parameterIndex;
        const auto id = findNearestItemId (*box, (int) shown (index, box->lockState));
        box->setSelectedId (id, juce::dontSendNotification);
        panel->handleComboSideEffects (index, (float) id);
        panel->checkComboMatch (index, (float) id);
    }

    if (owner != nullptr)
    {
        owner->restartAudioDevice();
        owner->setAllParameters (values);
    }
}

juce::String PresetLoader::choosePresetFile()
{
    const auto file = FileDialogs::chooseFileToOpen (TRANS ("Open..."), lastOpenFolder);

    if (file == juce::File())
        return {};

    const auto path = file.getFullPathName();
    loadPresetFile (path);
    lastOpenFolder = file.getParentDirectory();
    return path;
}

} // namespace tonequill
