#pragma once

// A combo box whose items are pictures: the synth panel's wave selectors. The
// face shows the selected item's picture (the box's own text stays blank) and
// the popup lists the pictures with their texts. The pulse wave's item, the
// second, shows one of three pulse icons chosen by the oscillator's pulse
// width. The panel owns the pictures; the box keeps its item records.
// Message thread.

#include <array>
#include <vector>
#include "MyComboBox.h"

namespace tonequill
{

/** The pulse-wave icons, widest first. */
using PulseWidthIcons = std::array<juce::Image, 3>;

class ComboImageBox : public MyComboBox
{
public:
    struct Item
    {
        const juce::Image* picture;     // owned by the panel
        juce::String text;
        int id;
        bool enabled;
    };

    /** pulseIcons may be null for a box without a pulse-width item. */
    ComboImageBox (const juce::String& name, const PictureSet* faceImages, const PulseWidthIcons* pulseIcons);
    ~ComboImageBox() override;

    /** Appends a record when there is a picture, then, for an id other than
        0, a blank combo item with that id so that it can be selected. */
    void addItem (const juce::Image* picture, const juce::String& text, int itemId);

    /** Empties the records and the combo items, so that the box can be
        refilled; the pulse item starts again from the widest icon. */
    void clearItems();

    /** Chooses the pulse icon of the second item for a pulse width: the
        widest above 0.38, the middle one above 0.19, else the thinnest.
        Does nothing on a box with fewer than two items or no pulse icons. */
    void setPulseWidthIcon (float pulseWidth);

    /** A right click opens the MIDI-learn menu; a left click the popup,
        when the box and its parents are enabled. */
    void mouseDown (const juce::MouseEvent&) override;

    /** The face, then the selected item's picture on it. */
    void paint (juce::Graphics&) override;

    /** The popup of pictures, shown synchronously at the box. */
    void showPopup() override;

    /** The popup's items: every record, or one disabled "nuthin" without any. */
    juce::PopupMenu buildPopupMenu();

    /** Where and how the popup opens: at the box, at least as wide, one
        column, items as high as the box but 12 to 24 pixels. */
    juce::PopupMenu::Options getPopupOptions();

    //==============================================================================
    std::vector<Item> items;
    int pulseWidthIconIndex = 0;
    const PulseWidthIcons* pulseWidthIcons;     // owned by the panel

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboImageBox)
};

} // namespace tonequill
