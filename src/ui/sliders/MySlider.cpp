/*
 * Runs the value bubble through a mouse gesture, takes values from the audio thread and paints the
 * picture under the slider's moving part. A press shows the bubble, valueChanged refreshes it
 * while the button is down, and the release hides it. Audio values go through a pair of atomics
 * and an async update, so the slider itself is touched only on the message thread. The enabled
 * look and the lock state together decide whether the slider accepts the mouse.
 */
#include "MySlider.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill
{

namespace
{
    constexpr int kDragRepeatMs = 100;
    constexpr int kBubbleDistance = 15;
    constexpr int kBubbleArrowLength = 10;
    constexpr int kBubbleTextMargin = 18;
    constexpr float kBubbleHeightFactor = 1.6f;
    constexpr float kDisabledAlpha = 0.2f;

    const char* const kBubbleRightNames[] {
        "oscMix", "noise", "fm", "velAmt", "mwAmt", "unisonDetune", "unisonSpread", "cutoff",
        "aFilEnv", "dFilEnv", "sFilEnv"
    };

    const char* const kBubbleBelowNames[] { "res", "fEnvAmt", "key" };

    template <size_t n>
    bool contains (const char* const (&names)[n], const juce::String& name)
    {
        for (auto* candidate : names)
            if (name == candidate)
                return true;

        return false;
    }

    // A name in neither list may have its bubble on any of the four sides.
    int getAllowedBubblePlacement (const juce::String& name)
    {
        if (contains (kBubbleRightNames, name))
            return juce::BubbleComponent::right;

        if (contains (kBubbleBelowNames, name))
            return juce::BubbleComponent::below;

        return juce::BubbleComponent::above | juce::BubbleComponent::below
             | juce::BubbleComponent::left | juce::BubbleComponent::right;
    }
}

//==============================================================================
MySlider::PopupDisplayComponent::PopupDisplayComponent (MySlider& ownerSlider)
    : owner (ownerSlider),
      font (ownerSlider.getLookAndFeel().getSliderPopupFont (ownerSlider))
{
    setAlwaysOnTop (true);
    setAllowedPlacement (owner.getLookAndFeel().getSliderPopupPlacement (owner));
    // On the desktop the bubble has no parent to inherit a look-and-feel from, so it is given the
    // owner's.
    setLookAndFeel (&owner.getLookAndFeel());
}

void MySlider::PopupDisplayComponent::updatePosition (const juce::String& newText)
{
    text = newText;
    setAllowedPlacement (getAllowedBubblePlacement (owner.getName()));
    // The text must already be set here, because setPosition asks getContentSize for the bubble's
    // size.
    setPosition (&owner, kBubbleDistance, kBubbleArrowLength);
    repaint();
}

void MySlider::PopupDisplayComponent::getContentSize (int& width, int& height)
{
    // Rounded up so that the text is not squeezed: a text 40.3 wide gives 41 + 18 = 59. A font
    // height of 14 gives 22.
    width = (int) std::ceil (font.getStringWidthFloat (text)) + kBubbleTextMargin;
    height = (int) (font.getHeight() * kBubbleHeightFactor);
}

void MySlider::PopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, juce::Rectangle<int> (width, height), juce::Justification::centred, 1);
}

//==============================================================================
MySlider::MySlider (const juce::String& name)
    : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    popupDisplay = std::make_unique<PopupDisplayComponent> (*this);
}

MySlider::~MySlider()
{
    // An update still queued must not reach a slider that is gone.
    cancelPendingUpdate();
    popupDisplay->setLookAndFeel (nullptr);
}

bool MySlider::neverShowsBubble (const juce::String& name)
{
    return name == "pbSlider" || name == "mwSlider" || name == "responseVolumeKnob";
}

void MySlider::showBubbleWithValue()
{
    // As a window of its own the bubble can reach past the panel's edges. It ignores keys and
    // clicks, so the drag and the keyboard focus stay where they are.
    popupDisplay->addToDesktop (juce::ComponentPeer::windowIsTemporary
                                | juce::ComponentPeer::windowIgnoresKeyPresses
                                | juce::ComponentPeer::windowIgnoresMouseClicks);
    popupDisplay->updatePosition (getTextFromValue (getValue()));
    popupDisplay->setVisible (true);
}

void MySlider::hideBubble()
{
    popupDisplay->setVisible (false);
    popupDisplay->removeFromDesktop();
}

void MySlider::mouseDown (const juce::MouseEvent& event)
{
    // Set before the base class handles the press, which may already change the value:
    // valueChanged refreshes the bubble only while this is true.
    mouseIsDown = true;

    if (! neverShowsBubble (getName()) && isEnabled() && showBubble)
        showBubbleWithValue();

    // A read-only slider still shows its bubble, but the base class never sees the press.
    if (interactive)
    {
        juce::Desktop::getInstance().beginDragAutoRepeat (kDragRepeatMs);
        juce::Slider::mouseDown (event);
    }
}

void MySlider::mouseDrag (const juce::MouseEvent& event)
{
    // Keeps drag events coming every 100 ms even while the mouse rests.
    juce::Desktop::getInstance().beginDragAutoRepeat (kDragRepeatMs);
    juce::Slider::mouseDrag (event);
}

void MySlider::mouseUp (const juce::MouseEvent& event)
{
    // Cleared first, so that a value change during the base class's mouseUp leaves the hidden
    // bubble alone.
    mouseIsDown = false;
    hideBubble();
    juce::Desktop::getInstance().beginDragAutoRepeat (0);
    juce::Slider::mouseUp (event);
}

void MySlider::valueChanged()
{
    // Changes that come from code while the mouse is up do not touch the bubble.
    if (! neverShowsBubble (getName()) && mouseIsDown && showBubble)
        popupDisplay->updatePosition (getTextFromValue (getValue()));
}

void MySlider::stoppedDragging()
{
    if (! interactive)
        setValue (heldValue, juce::sendNotificationAsync);
}

void MySlider::setPendingValue (int value)
{
    // The value is stored before the flag, and the release order pairs with the acquire in
    // handleAsyncUpdate, so whoever sees the flag also sees this value or a newer one. If 40 and
    // then 45 arrive before the message thread runs, only 45 is shown.
    pendingValue.store (value, std::memory_order_relaxed);
    valuePending.store (true, std::memory_order_release);
    triggerAsyncUpdate();
}

void MySlider::handleAsyncUpdate()
{
    // Clearing the flag before reading the value lets a value that arrives
    // meanwhile raise it again for the next update.
    if (valuePending.exchange (false, std::memory_order_acq_rel))
        setValue (pendingValue.load (std::memory_order_relaxed), juce::dontSendNotification);
}

void MySlider::paint (juce::Graphics& g)
{
    const auto name = getName();

    // The two wheels take no picture or marker from here; the base class's paint draws them whole.
    if (name == "mwSlider" || name == "pbSlider")
    {
        juce::Slider::paint (g);
        return;
    }

    auto picture = getPictureForState (images, matchState);
    const auto enabled = isEnabled();

    if (! enabled && picture.isValid())
    {
        // Images share their pixels when copied, so fading without a real copy would fade the
        // panel's own picture, and more at each repaint.
        picture = picture.createCopy();
        picture.multiplyAllAlphas (imageAlpha);
    }

    // Drawn before the picture, which therefore covers it where they overlap. At a width of 60,
    // position 1 puts it at x = 30.
    if (showMarker && enabled && markerImage != nullptr)
        g.drawImageAt (*markerImage, (int) ((float) getWidth() * (float) markerPosition * 0.5f), 0);

    const auto style = getSliderStyle();

    // A picture smaller than the slider is centred at its own size, never enlarged.
    if ((style == juce::Slider::LinearVertical || style == juce::Slider::RotaryVerticalDrag) && picture.isValid())
        g.drawImageWithin (picture, 0, 0, getWidth(), getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    juce::Slider::paint (g);
}

void MySlider::setEnabledLook (bool enabled)
{
    imageAlpha = enabled ? 1.0f : kDisabledAlpha;

    if (getSliderStyle() == juce::Slider::LinearVertical)
    {
        // The index is negative for a name that is no envelope fader. For the others the shared
        // look-and-feel keeps its own enabled flag, which has to follow this one.
        const auto index = SynthLookAndFeel::envelopeFaderIndex (getName());

        if (auto* synthLook = SynthLookAndFeel::getDefault(); synthLook != nullptr && index >= 0)
            synthLook->envelopeFaderEnabled[(size_t) index] = enabled;
    }

    // Disabling is unconditional. With lock state 1 or 2, enabling restores the full alpha but
    // leaves the enabled state as it was.
    if (! enabled)
        setEnabled (false);
    else if (lockState.load() == 0)
        setEnabled (true);

    repaint();
}

} // namespace tonequill
