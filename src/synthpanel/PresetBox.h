#pragma once

// The standalone synth's preset browser: a box like the panel's combo boxes
// that shows the current preset's name. A click opens a menu of every
// factory and user preset (PresetCatalogue.h), one sub-menu per folder and
// the current preset ticked; choosing one loads it through the screen that
// holds the box. The catalogue reflects the disk at the last rescan: the
// standalone screen rescans after "Save...". Message thread.

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/combos/CustomBox.h"
#include "ui/combos/MyComboBox.h"
#include "PresetCatalogue.h"

namespace tonequill
{

/** The screen that holds a preset box (the standalone synth) and loads what
    is chosen into its synth host. */
class PresetBoxHost
{
public:
    virtual ~PresetBoxHost() = default;
    virtual bool loadPresetFile (const juce::String& path) = 0;
};

class PresetBox : public MyComboBox,
                  public CustomBox
{
public:
    /** The face pictures are the screen's and must outlive the box. Makes the
        user's preset folder with "User Presets" and "Favorites" when missing,
        then scans. */
    explicit PresetBox (const PictureSet* faceImages);
    ~PresetBox() override;

    /** Rebuilds the tree and the list from the disk. */
    void rescan();

    /** The path of the first preset with exactly this name (the factory one
        before a user's of the same name), or an empty string. */
    juce::String findPresetPath (const juce::String& name) const;

    /** The menu as it would open now, numbered as the list. */
    juce::PopupMenu buildMenu();

    /** What a menu result does: 0 nothing; k shows entry k - 1 as the current
        preset and loads it through the holding screen (the name is shown even
        when loading fails). */
    void choosePreset (int result);

    /** Opens the menu at the box and waits for the choice. */
    void showPopup() override;

    /** A click on the box or its label: the menu, while the box and its parents are enabled. */
    void mouseDown (const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    juce::File globalRoot;              // the factory presets
    juce::File localRoot;               // the user's presets
    PresetCatalogue catalogue;
    juce::String currentPresetPath;     // ticked in the menu
    juce::String currentPresetName;
    CustomBoxLabel boxLabel;
    juce::Image arrowImage;

private:
    int itemCounter = 0;

    bool addItems (juce::PopupMenu& menu, const juce::XmlElement& element);
    bool addFolderMenus (juce::PopupMenu& menu, const juce::XmlElement& element);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};

} // namespace tonequill
