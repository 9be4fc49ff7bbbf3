#pragma once

// A label that hands its mouse presses to an owner component, so that a
// click on its text counts as a click on the owner (the "Advanced Audio
// Settings" header). Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class TransparentLabel : public juce::Label
{
public:
    TransparentLabel (const juce::String& name, const juce::String& text, juce::Component* owner);
    ~TransparentLabel() override;

    void mouseDown (const juce::MouseEvent&) override;

    juce::Component* owner;     // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentLabel)
};

} // namespace tonequill
