#pragma once

// The cover over the synth panel while the hidden patch is on it. The cover
// itself is translucent, a faint HIDDEN stamp over a pale veil, so that the
// panel stays readable through it once the patch has been graded; its one
// child, the opaque cover with a frame, four screws and the stamp at full
// strength, hides the panel completely until then. The Challenge screen
// decides which of the two shows. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonequill
{

/** The opaque cover: hides the hidden patch's values. */
class FullyHiddenCover : public juce::Component
{
public:
    FullyHiddenCover (juce::Image stamp, juce::Image screw);
    ~FullyHiddenCover() override;

    void paint (juce::Graphics&) override;

    const juce::Image stampImage;   // 311 x 206
    const juce::Image screwImage;   // 8 x 9

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FullyHiddenCover)
};

/** The translucent cover, holding the opaque one over its whole area. */
class HiddenPatchCoverComponent : public juce::Component
{
public:
    HiddenPatchCoverComponent (juce::Image stamp, juce::Image screw);
    ~HiddenPatchCoverComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::Image stampImage;
    FullyHiddenCover fullyHiddenCover;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HiddenPatchCoverComponent)
};

/** A small rounded plate; laid out by the Challenge screen but never shown there. */
class BackgroundSliver : public juce::Component
{
public:
    explicit BackgroundSliver (const juce::String& name);
    ~BackgroundSliver() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundSliver)
};

} // namespace tonequill
