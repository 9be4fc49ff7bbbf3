/*
 * Paints a panel in layers, each over the last: frame colour, rounded plate, then a two-tone
 * divider placed by the component's name. The coordinates are constants, so the drawing does not
 * scale with the component.
 */
#include "BackgroundComponent.h"

namespace tonequill
{

namespace
{
    const juce::Colour kFrame      { 0xff505050 };
    const juce::Colour kPlate      { 0xffebebeb };
    const juce::Colour kLineDark   { 0xff676767 };
    const juce::Colour kLineLight  { 0xffffffff };

    const juce::Rectangle<float> kPlateArea { 3.0f, 2.0f, 184.0f, 471.0f };
    constexpr float kPlateCorner = 3.0f;
    constexpr float kLineLeft = 3.0f;
    constexpr float kLineRight = 188.0f;
    constexpr int kStandaloneDividerY = 100;
    constexpr int kChallengeDividerY = 140;
}

BackgroundComponent::BackgroundComponent (const juce::String& name)
    : juce::Component (name)
{
}

BackgroundComponent::~BackgroundComponent() = default;

int BackgroundComponent::getDividerY (const juce::String& name)
{
    // The comparison is case-sensitive, and an empty name also gets 140.
    return name == "standaloneBGComp" ? kStandaloneDividerY : kChallengeDividerY;
}

void BackgroundComponent::paint (juce::Graphics& g)
{
    g.fillAll (kFrame);
    g.setColour (kPlate);
    g.fillRoundedRectangle (kPlateArea, kPlateCorner);

    const auto y = (float) getDividerY (getName());
    g.setColour (kLineDark);
    g.drawLine (kLineLeft, y, kLineRight, y, 1.0f);
    g.setColour (kLineLight);
    // Sits one pixel below the dark line: a divider at 100 has its light line at 101.
    g.drawLine (kLineLeft, y + 1.0f, kLineRight, y + 1.0f, 1.0f);
}

} // namespace tonequill
