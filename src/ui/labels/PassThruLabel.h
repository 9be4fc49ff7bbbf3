#pragma once

// A label whose mouse presses, drags and releases can go to its parent
// instead (the rows of the download list, so that a press on a row's text
// drags the row). Without passThrough it ignores presses and drags and
// handles the release as a label. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class PassThruLabel : public juce::Label
{
public:
    PassThruLabel (const juce::String& name, const juce::String& text);
    ~PassThruLabel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool passThrough = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PassThruLabel)
};

} // namespace tonequill
