#pragma once

// The program's slider: a juce::Slider drawn over a picture chosen by its
// match state, with a value bubble that follows the mouse, a greyed look for
// controls that are not available, a read-only mode used while the hidden
// patch is shown, and a pending value through which the audio side moves it.
// The look-and-feel draws the moving part (knob pointer, fader cap, wheel)
// over the picture.
//
// Message thread, except pendingValue and valuePending, which the audio
// thread writes through setPendingValue.

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/widgets/PictureSet.h"

namespace tonequill
{

class MySlider : public juce::Slider,
                 public juce::AsyncUpdater
{
public:
    /** The value bubble: the slider's value text in a bubble beside it. */
    class PopupDisplayComponent : public juce::BubbleComponent
    {
    public:
        explicit PopupDisplayComponent (MySlider& owner);

        /** Shows the text and places the bubble at the owner, on the sides its name allows. */
        void updatePosition (const juce::String& newText);

        const juce::String& getText() const noexcept { return text; }

        void getContentSize (int& width, int& height) override;
        void paintContent (juce::Graphics&, int width, int height) override;

    private:
        MySlider& owner;
        juce::Font font;
        juce::String text;
    };

    explicit MySlider (const juce::String& name);
    ~MySlider() override;

    /** Grey (alpha 0.2, disabled) or normal look. Enabling enables the slider
        only while its lock state is 0. */
    void setEnabledLook (bool enabled);

    /** Audio thread: the value to show next; the slider takes it on the
        message thread without notifying its listeners. A value that comes
        before the previous one was taken replaces it. */
    void setPendingValue (int value);

    /** Sliders with these names never show the bubble. */
    static bool neverShowsBubble (const juce::String& name);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void stoppedDragging() override;
    void valueChanged() override;
    void handleAsyncUpdate() override;

    //==============================================================================
    std::unique_ptr<PopupDisplayComponent> popupDisplay;
    const PictureSet* images = nullptr;         // owned by the panel
    const juce::Image* markerImage = nullptr;   // owned by the panel
    bool interactive = true;
    bool showMarker = false;
    std::atomic<bool> valuePending { false };
    bool mouseIsDown = false;
    bool showBubble = true;
    int matchState = 0;
    std::atomic<int> lockState { 0 };           // 0 free, 1 disabled for this step, 2 locked to the target
    int parameterIndex = 0;
    int markerPosition = 0;                     // marker x = width x markerPosition x 0.5
    std::atomic<int> pendingValue { 0 };
    float imageAlpha = 1.0f;
    float heldValue = 0.0f;                     // where a non-interactive slider returns after a drag
    juce::Label* caption = nullptr;             // owned by the panel
    juce::Array<float> markers;                 // hint values marked by the panel

    // The names the course screens use for three of the fields above.
    bool& editable { interactive };
    float& restoreValue { heldValue };
    bool& showsValueBubble { showBubble };

    /** Hides the value bubble and takes it off the desktop. */
    void hideBubble();

protected:
    void showBubbleWithValue();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySlider)
};

} // namespace tonequill
