#pragma once

// The synth panel's toggle: a lamp picture for on and off in each of three
// variants (0 plain, 1 matches the hidden patch, 2 differs), a picture while
// held down, the lesson's lock state, and the right-click MIDI-learn menu.
// After each click it asks the enclosing panel to keep its radio groups
// exclusive. The panel owns the pictures; the button points at them.
// Message thread, except lockState, which the audio thread reads.

#include <array>
#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class MyButton;

constexpr int kNumLampVariants = 3;

/** Entries 0 to 2: the on picture of variants 0, 1, 2; entries 3 to 5: the
    off picture of variants 0, 1, 2. */
using LampPictures = std::array<juce::Image, 2 * kNumLampVariants>;

/** The synth panel as its toggles see it: told after every click so that it
    can switch off the other members of the clicked toggle's group. */
class RadioButtonPanel
{
public:
    virtual ~RadioButtonPanel() = default;
    virtual void selectRadioButton (MyButton* button) = 0;
};

class MyButton : public juce::ImageButton
{
public:
    MyButton (const juce::String& name, const LampPictures* stateImages, const juce::Image* pressedImage,
              int parameterIndex);
    ~MyButton() override;

    /** Bounds at (x, y) with the size of the plain off picture. */
    void setBoundsFromImage (int x, int y);

    /** All three states show the on or the off picture of the current variant. */
    void showOnImage();
    void showOffImage();

    /** Stores the variant and shows its picture for the current state. */
    void setImageVariant (int variant);

    /** Shows the picture for the new state (only while visible), then sets
        the state; notify sends the click and the state change. */
    void setToggle (bool on, bool notify);

    /** A right click (or control-click) opens the MIDI-learn menu; any other
        press shows the pressed picture. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    //==============================================================================
    const LampPictures* stateImages;    // owned by the panel
    const juce::Image* pressedImage;    // owned by the panel
    int imageVariant = 0;
    std::atomic<int> lockState { 0 };   // 0 free, 1 disabled for this step, 2 locked to the target
    int parameterIndex;
    int markedValue = -1;               // the wrong value the panel's hint remembers
    juce::Label* caption = nullptr;     // owned by the panel

    /** Its clicks never reach the panel's radio groups. */
    static constexpr const char* kTryAgainButtonName = "tryAgainButton";

private:
    juce::Image getLamp (bool on) const;
    void showStateImage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyButton)
};

} // namespace tonequill
