#pragma once

// The program's combo box: its face is a picture chosen by the control's
// match state (0 plain, 1 matches the hidden patch, 2 differs), drawn with
// the control's alpha, optionally with a small drop-down arrow, and a right
// click opens the MIDI-learn menu. The synth panel, the preset browser and
// the audio settings use it. The owner keeps the face pictures. Message
// thread, except lockState, which the audio thread reads.

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/widgets/PictureSet.h"

namespace tonequill
{

class MyComboBox : public juce::ComboBox
{
public:
    MyComboBox (const juce::String& name, const PictureSet* faceImages);
    ~MyComboBox() override;

    /** Bounds at (x, y) with the size of the plain face picture. */
    void setBoundsFromImage (int x, int y);

    /** A right click (or control-click) opens the MIDI-learn menu; any other
        press is the combo box's own. */
    void mouseDown (const juce::MouseEvent&) override;

    /** The face picture, then the arrow; the text label paints itself. */
    void paint (juce::Graphics&) override;

    /** Repaints the face when the selection changes. */
    void valueChanged (juce::Value&) override;

    //==============================================================================
    static constexpr int kFaceHeight = 25;      // the face is fitted into this height

    float imageAlpha = 1.0f;
    const PictureSet* images;                   // owned by the box's owner
    juce::Image arrowImage;                     // 13 x 15
    bool showArrow = false;
    int imagePlacement = juce::RectanglePlacement::onlyReduceInSize;
    int matchState = 0;
    std::atomic<int> lockState { 0 };           // 0 free, 1 disabled for this step, 2 locked to the target
    int parameterIndex = 0;
    juce::Label* caption = nullptr;             // owned by the panel
    juce::Array<float> markers;                 // hint values marked by the panel

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyComboBox)
};

/** A copy of the picture with every alpha multiplied, or the picture itself at alpha 1. */
juce::Image copyWithAlpha (const juce::Image& picture, float alpha);

} // namespace tonequill
