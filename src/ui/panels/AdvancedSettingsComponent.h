#pragma once

// The clickable "Advanced Audio Settings" header of the audio settings panel:
// an arrow (right while folded, down while open) and the caption. A click on
// either folds the advanced part of the panel in or out; the panel reads
// `expanded` when it lays itself out. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/labels/TransparentLabel.h"

namespace tonequill
{

class AdvancedSettingsComponent : public juce::Component
{
public:
    /** panel: the audio settings panel that lays itself out by `expanded`. */
    explicit AdvancedSettingsComponent (juce::Component* panel);
    ~AdvancedSettingsComponent() override;

    /** Folds in or out (also reached by a click on the caption). */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    bool expanded = false;
    TransparentLabel advancedLabel;
    juce::Path arrowPath;
    juce::Component* panel;     // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedSettingsComponent)
};

} // namespace tonequill
