#pragma once

// A caption of the synth panel: a plain label with a type of its own, so that
// code walking the panel's children can tell captions from other labels.
// Its name always ends in "Label". Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class SynthLabel : public juce::Label
{
public:
    SynthLabel (const juce::String& name, const juce::String& text);
    ~SynthLabel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthLabel)
};

} // namespace tonequill
