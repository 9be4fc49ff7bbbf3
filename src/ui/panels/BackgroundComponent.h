#pragma once

// The grey panel behind the challenge and standalone synth screens' side
// column: a dark frame around a light plate, with a divider line whose
// height depends on the screen ("standaloneBGComp" or any other name).
// Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

class BackgroundComponent : public juce::Component
{
public:
    explicit BackgroundComponent (const juce::String& name);
    ~BackgroundComponent() override;

    void paint (juce::Graphics&) override;

    /** The divider's y for a screen's name: 100 for the standalone synth, else 140. */
    static int getDividerY (const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundComponent)
};

} // namespace tonequill
