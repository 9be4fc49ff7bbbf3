/*
 * Paints what lies over the panel while the hidden patch is showing: a translucent veil with a
 * faint stamp, and on top of it, as a child, an opaque plate with screws and the full stamp.
 * Hiding the child alone reveals the panel through the veil; hiding the parent removes both. The
 * two covers paint fixed areas in their own coordinates, so they count on being given a matching
 * size, while the sliver fills whatever bounds it has.
 */
#include "HiddenPatchCover.h"

namespace tonequill
{

namespace
{
    const juce::Rectangle<int> kVeilArea { 0, 0, 644, 377 };
    const juce::Rectangle<int> kCoverArea { 0, 0, 644, 378 };
    const juce::Rectangle<float> kStampArea { 125.0f, 60.0f, 391.0f, 251.0f };
    const juce::Point<int> kScrewPositions[] { { 2, 3 }, { 634, 3 }, { 3, 367 }, { 634, 367 } };

    // The first byte is alpha: 0x66 is 102 of 255, so the veil covers at 40 percent, while 0xff
    // below is opaque.
    constexpr juce::uint32 kVeilColour = 0x66ededed;
    constexpr juce::uint32 kCoverColour = 0xffededed;
    constexpr juce::uint32 kFrameColour = 0xff353535;
    constexpr float kFrameThickness = 2.0f;
    constexpr float kFaintStampAlpha = 0.1f;
    constexpr float kSliverCorner = 3.0f;
    constexpr juce::uint32 kSliverColour = 0xffebebeb;

    // Inside the area, keeping its proportions, never larger than the picture.
    const auto kStampPlacement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
}

FullyHiddenCover::FullyHiddenCover (juce::Image stamp, juce::Image screw)
    : juce::Component ("fullyHiddenCover"),
      stampImage (std::move (stamp)),
      screwImage (std::move (screw))
{
}

FullyHiddenCover::~FullyHiddenCover() = default;

void FullyHiddenCover::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (kCoverColour));
    g.fillRect (kCoverArea);
    g.setColour (juce::Colour (kFrameColour));
    g.drawRect (kCoverArea.toFloat(), kFrameThickness);

    // Images are drawn with the context's current opacity; the opaque frame colour just set keeps
    // the screws solid.
    for (const auto position : kScrewPositions)
        g.drawImageAt (screwImage, position.x, position.y);

    g.setOpacity (1.0f);
    g.drawImage (stampImage, kStampArea, kStampPlacement);
}

//==============================================================================
HiddenPatchCoverComponent::HiddenPatchCoverComponent (juce::Image stamp, juce::Image screw)
    : juce::Component ("hiddenPatchCover"),
      stampImage (stamp),
      fullyHiddenCover (stamp, std::move (screw))
{
    // As a child it is painted after the veil and hides it. It starts visible, so the panel is
    // concealed until someone hides it.
    addAndMakeVisible (fullyHiddenCover);
}

HiddenPatchCoverComponent::~HiddenPatchCoverComponent() = default;

void HiddenPatchCoverComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (kVeilColour));
    g.fillRect (kVeilArea);

    // Every alpha of the stamp multiplied by 0.1.
    g.setOpacity (kFaintStampAlpha);
    g.drawImage (stampImage, kStampArea, kStampPlacement);
}

void HiddenPatchCoverComponent::resized()
{
    // The child's origin stays on the veil's, which keeps both stamps at the same place.
    fullyHiddenCover.setBounds (getLocalBounds());
}

//==============================================================================
BackgroundSliver::BackgroundSliver (const juce::String& name)
    : juce::Component (name)
{
}

BackgroundSliver::~BackgroundSliver() = default;

void BackgroundSliver::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (kSliverColour));
    // The corners outside the 3 pixel rounding stay unpainted, so the parent shows there.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), kSliverCorner);
}

} // namespace tonequill
