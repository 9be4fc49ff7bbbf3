#include "SidebarComponent.h"

namespace tonequill
{

namespace
{
    const juce::Colour kFill { 0xff363636 };
}

SidebarComponent::SidebarComponent (UserProfile& userToShow)
    : user (&userToShow)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

SidebarComponent::~SidebarComponent() = default;

void SidebarComponent::setUser (UserProfile& userToShow)
{
    user = &userToShow;
    repaint();
}

void SidebarComponent::refresh()
{
    repaint();
}

void SidebarComponent::showCurrentLesson()
{
}

void SidebarComponent::paint (juce::Graphics& g)
{
    g.setColour (kFill);
    g.fillRect (0, 0, kFillWidth, kFillHeight);
}

} // namespace tonequill
