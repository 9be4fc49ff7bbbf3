/*
 * Builds the modal download window around a content component that holds the title, the scrolling
 * pack list and CLOSE. The window owns the content and the content's viewport owns the list, so
 * destroying the window takes everything with it. CLOSE and the title bar's button both end in
 * setVisible (false). Only the title bar's button asks whether a download is running; CLOSE relies
 * on setButtonsEnabled having disabled it.
 */
#include "DownloadWindow.h"

#include "DownloadLayout.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill
{

namespace
{
    constexpr float kTitleFontHeight = 30.0f;
    const juce::Colour kWindowBackground { 0xffd3d3d3 };
    const juce::Colour kTitleColour { 0xff363636 };
}

DownloadComponent::DownloadComponent (const juce::String& indexText, bool autoStart, const juce::String& packToStart)
{
    using namespace DownloadLayout;

    backgroundImage = EmbeddedPictures::get ("downloadBackground");
    listPanelImage = EmbeddedPictures::get ("downloadListPanel");
    titleFont = juce::Font (EmbeddedTypefaces::getHeavy()).withHeight (kTitleFontHeight);

    topLabel.setText (TRANS ("Download Lesson Packs"), juce::dontSendNotification);
    topLabel.setFont (titleFont);
    topLabel.setJustificationType (juce::Justification::centredTop);
    topLabel.setEditable (false, false, false);
    topLabel.setColour (juce::Label::textColourId, kTitleColour);   // dark on the light background
    addAndMakeVisible (topLabel);

    showButtonPictures (closeButton, EmbeddedPictures::get ("downloadClose"), EmbeddedPictures::get ("downloadClosePressed"));
    closeButton.setMouseClickGrabsKeyboardFocus (false);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    viewport.setScrollBarThickness (kScrollBarThickness);
    viewport.setScrollBarsShown (true, false);
    viewport.getVerticalScrollBar().setName ("downloadScrollbar");
    // The viewport deletes the list (the `true` in the next call), so `list` is only a borrowed
    // pointer, good for as long as the viewport keeps this component.
    list = new DownloadDisplayComponent (indexText, autoStart, packToStart);
    viewport.setViewedComponent (list, true);
    addAndMakeVisible (viewport);

    // Comes last because it triggers resized(), which needs the list already in the viewport to
    // tell whether the scroll bar shows.
    setSize (kWindowWidth, kWindowHeight);
}

DownloadComponent::~DownloadComponent()
{
    closeButton.removeListener (this);
}

void DownloadComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.drawImage (backgroundImage, juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h),
                 juce::RectanglePlacement::stretchToFit);
    // The panel's bounds depend on the scroll bar, as the viewport's do in resized(), so the
    // picture keeps matching the list's area.
    g.drawImage (listPanelImage,
                 DownloadLayout::getListPanelBounds (w, h, viewport.getVerticalScrollBar().isVisible()).toFloat(),
                 juce::RectanglePlacement::stretchToFit);
}

void DownloadComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At 992 x 650 this puts the button at (891, 603), 1 pixel from the right edge and 2 from the
    // bottom.
    closeButton.setBounds (w - 101, h - 47, 100, 45);
    topLabel.setBounds (0, 18, w, 50);
    // Whether the bar is needed is known only after the viewport has been laid out, so the bounds
    // that allow for it are tried first and replaced if it stays hidden.
    viewport.setBounds (DownloadLayout::getViewportBounds (w, h, true));
    if (! viewport.getVerticalScrollBar().isVisible())
        viewport.setBounds (DownloadLayout::getViewportBounds (w, h, false));
}

void DownloadComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        if (auto* window = findParentComponentOfClass<DownloadWindow>())
            window->setVisible (false);
}

void DownloadComponent::setButtonsEnabled (bool enable)
{
    closeButton.setEnabled (enable);
    list->setButtonsEnabled (enable);
}

//==============================================================================
DownloadWindow::DownloadWindow (const juce::String& indexText, bool autoStart, const juce::String& packToStart)
    : juce::DocumentWindow (TRANS ("Download"), kWindowBackground,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    // The content has already set its own size, and `true` makes the window fit it.
    setContentOwned (new DownloadComponent (indexText, autoStart, packToStart), true);
    centreWithSize (DownloadLayout::kWindowWidth, DownloadLayout::kWindowHeight);
}

DownloadWindow::~DownloadWindow()
{
    // The content still exists here; the base class deletes it after this body has run.
    setVisible (false);
}

void DownloadWindow::closeButtonPressed()
{
    if (getContent().getList().isAnyDownloadRunning())
    {
        MyAlertWindow box (0, TRANS ("Please wait until finished downloading"), "close",
                           TRANS ("If you need to pause the download, use the \"Pause\" button next to the Lesson Pack. "
                                  "You'll be able to resume your download later."),
                           nullptr, "stay");
        return;
    }

    setVisible (false);
}

DownloadComponent& DownloadWindow::getContent()
{
    // The cast holds because the constructor installs a DownloadComponent and nothing here
    // replaces it.
    return *static_cast<DownloadComponent*> (getContentComponent());
}

} // namespace tonequill
