/*
 * Shows a fixed-size box of two pictures and four text labels, and blocks in the window's
 * constructor until it is closed. One table describes the labels: the component's constructor
 * walks it to create them and resized walks it again to place them, so a label is added by
 * extending the table and the list of texts together. The window itself just creates the component
 * and hands it to the modal loop.
 */
#include "AboutWindow.h"

#include <iterator>
#include "ui/dialogs/ModalDialog.h"
#include "ui/resources/EmbeddedPictures.h"
#include "users/VersionText.h"

namespace tonequill
{

namespace
{
    const juce::Colour kBackgroundColour { 0xffd3d3d3 };
    constexpr int kLogoX = 19;
    constexpr int kLogoY = 20;

    // The makers' lines.
    const char* const kCreditLine = "By the Tonequill developers";
    const char* const kLegalLine = "\xc2\xa9 2026 The Tonequill developers";

    struct LabelRow
    {
        // A pointer to member, so that one static table can serve whichever component is being
        // built: it names the slot, and this supplies the object.
        std::unique_ptr<juce::Label> AboutComponent::* label;
        const char* componentName;
        float fontHeight;
        juce::Justification justification;
        juce::Rectangle<int> bounds;
    };

    // The order must match that of the texts in the constructor, as the two are paired by index;
    // the static_assert there compares the counts but cannot notice swapped rows. Bounds are in
    // pixels of the 600 x 300 box.
    const LabelRow kLabelRows[] {
        { &AboutComponent::productNameLabel, "productNameLabel", 69.6f, juce::Justification::centredLeft, { 286, 12, 328, 90 } },
        { &AboutComponent::versionLabell,    "versionLabell",    15.0f, juce::Justification::centredLeft, { 350, 74, 264, 32 } },
        { &AboutComponent::companyLabel,     "companyLabel",     17.9f, juce::Justification::topLeft,     { 286, 226, 264, 24 } },
        { &AboutComponent::copyLabel,        "copyLabel",        12.0f, juce::Justification::topLeft,     { 286, 248, 240, 16 } },
    };
}

AboutComponent::AboutComponent()
    : aboutBackground (EmbeddedPictures::get ("aboutBackground")),
      aboutLogo (EmbeddedPictures::get ("aboutLogo"))
{
    const juce::String texts[] { "Tonequill",
                                 TRANS ("Version ") + versionToString (kTonequillVersion),
                                 kCreditLine,
                                 juce::String::fromUTF8 (kLegalLine) };
    static_assert (sizeof (texts) / sizeof (texts[0]) == std::size (kLabelRows), "one text per label");

    for (size_t i = 0; i < std::size (kLabelRows); ++i)
    {
        const auto& row = kLabelRows[i];
        auto& label = this->*row.label;
        label = std::make_unique<juce::Label> (row.componentName, texts[i]);
        label->setFont (juce::Font ("Arial", row.fontHeight, juce::Font::plain));
        label->setJustificationType (row.justification);
        label->setEditable (false, false, false);
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        addAndMakeVisible (*label);
    }

    // This comes last because it calls resized, which dereferences all four labels.
    setSize (boxWidth, boxHeight);
}

AboutComponent::~AboutComponent() = default;

void AboutComponent::paint (juce::Graphics& g)
{
    // Opaque black, so that the pictures are drawn fully opaque.
    g.setColour (juce::Colours::black);

    // A picture that could not be loaded is left out, and the labels still show.
    if (aboutBackground.isValid())
        g.drawImage (aboutBackground, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    if (aboutLogo.isValid())
        g.drawImageWithin (aboutLogo, kLogoX, kLogoY, aboutLogo.getWidth(), aboutLogo.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void AboutComponent::resized()
{
    for (const auto& row : kLabelRows)
        (this->*row.label)->setBounds (row.bounds);
}

//==============================================================================
AboutWindow::AboutWindow()
    : juce::DialogWindow ({}, kBackgroundColour, true, true)
{
    content = new AboutComponent();

    // Returns once the window has been hidden, so everything the box needs must be set up before
    // this call.
    runModalDialog (*this, content, AboutComponent::boxWidth, AboutComponent::boxHeight);
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::closeButtonPressed()
{
    setVisible (false);
}

} // namespace tonequill
