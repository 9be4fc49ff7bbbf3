#pragma once

// A combo box that opens its popup when its own label is clicked (the preset
// browser and the lesson-pack box): the box implements CustomBox, and its
// CustomBoxLabel hands every press on to it. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class CustomBox
{
public:
    virtual ~CustomBox() = default;
    virtual void mouseDown (const juce::MouseEvent&) = 0;
};

class CustomBoxLabel : public juce::Label
{
public:
    CustomBoxLabel (const juce::String& name, const juce::String& text, CustomBox* box = nullptr);
    ~CustomBoxLabel() override;

    /** Passes the press unchanged to the box. */
    void mouseDown (const juce::MouseEvent&) override;

    CustomBox* box;     // the box that owns the label, not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomBoxLabel)
};

} // namespace tonequill
