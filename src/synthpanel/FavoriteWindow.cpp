/*
 * Runs the favourite dialog from opening to confirmation. openFavoriteDialog quiets the host's
 * keyboard and constructs the window, whose constructor blocks in the modal loop until the window
 * is hidden. Meanwhile the content passes the typed name and the host's panel to saveFavorite; a
 * success travels back through the window into a flag owned by the opener, and a failure leaves
 * the dialog open. The flag and the host must therefore outlive the window.
 */
#include "FavoriteWindow.h"

#include "PresetFolders.h"
#include "SynthHostComponent.h"
#include "app/settings/ProgramValues.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/fields/MyTextEditor.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill
{

namespace
{
    const juce::Colour kBackgroundColour { 0xffd3d3d3 };
    const juce::Colour kTextColour { 0xff363636 };
    constexpr float kTitleFontHeight = 30.0f;
    constexpr float kNameFontHeight = 15.0f;

    // Only the two labels have a fixed x. The name box starts 2 past the name label, at 15 + 115 +
    // 2 = 132, and ends at 364; the button then runs from 372 to 429, inside the dialog's width of
    // 450.
    const juce::Rectangle<int> kMainLabel { 0, 16, 450, 40 };
    const juce::Rectangle<int> kNameLabel { 15, 76, 115, 24 };
    constexpr int kNameBoxGap = 2;
    constexpr int kNameBoxY = 79;
    constexpr int kNameBoxWidth = 232;
    constexpr int kNameBoxHeight = 23;
    constexpr int kSaveButtonGap = 8;
    constexpr int kSaveButtonY = 76;
    constexpr int kSaveButtonWidth = 57;
    constexpr int kSaveButtonHeight = 32;

    void makeReadOnly (juce::Label& label)
    {
        label.setEditable (false, false, false);
        label.setColour (juce::Label::textColourId, kTextColour);
        label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    }

    /** The box that tells why a save did not happen; nothing for a save. */
    void tellResult (FavoriteResult result, const juce::File& file)
    {
        // Shared by the two reset file cases, which the user cannot cure by typing another name.
        const auto contact = TRANS ("Please contact ") + supportEmailAddress;
        juce::String title, message;

        switch (result)
        {
            case FavoriteResult::saved:
                return;
            case FavoriteResult::emptyName:
                title = TRANS ("Please enter a name");
                break;
            case FavoriteResult::notAPlainName:
                title = TRANS ("That name cannot be used");
                message = TRANS ("Please enter a name without \"/\" or \"\\\" that is not \".\" or \"..\"");
                break;
            case FavoriteResult::resetFileMissing:
                title = TRANS ("Uh Oh! The reset file is missing");
                message = contact;
                break;
            case FavoriteResult::resetFileUnreadable:
                title = TRANS ("Cannot save the preset. Reset file is corrupt.");
                message = contact;
                break;
            case FavoriteResult::nameTaken:
                title = TRANS ("Preset with that name already exists");
                message = TRANS ("Please enter a different name");
                break;
            // The one case that uses the file argument: the full path shows the user which folder
            // to look at.
            case FavoriteResult::writeFailed:
                title = TRANS ("The preset could not be saved");
                message = TRANS ("Tonequill cannot write the file") + "\n" + file.getFullPathName() + "\n"
                        + TRANS ("Check that its folder can be written to.");
                break;
        }

        MyAlertWindow box (0, title, "close", message, nullptr, "stay");
    }
}

FavoriteComponent::FavoriteComponent (SynthHostComponent& hostToSave)
    : host (hostToSave),
      favoriteBackground (EmbeddedPictures::get ("deviceSettingsBackground")),
      saveImage (EmbeddedPictures::get ("favoriteSaveImage")),
      saveDownImage (EmbeddedPictures::get ("favoriteSavePressedImage")),
      titleFont (juce::Font (EmbeddedTypefaces::getSans()).withHeight (kTitleFontHeight))
{
    mainLabel = std::make_unique<juce::Label> ("mainLabel", TRANS ("Favorite"));
    mainLabel->setFont (titleFont);
    mainLabel->setJustificationType (juce::Justification::centred);
    makeReadOnly (*mainLabel);
    addAndMakeVisible (*mainLabel);

    saveButton = std::make_unique<MyImageButton> ("saveButton");
    showButtonPictures (*saveButton, saveImage, saveDownImage);
    saveButton->addListener (this);
    addAndMakeVisible (*saveButton);

    // The button must exist by now, since the box is given its raw pointer.
    nameTextBox = std::make_unique<MyTextEditor> (saveButton.get(), "nameTextBox");

    // Escape reaches the window, which closes, also while the name box has the focus.
    nameTextBox->setEscapeAndReturnKeysConsumed (false);
    addAndMakeVisible (*nameTextBox);

    nameLabel = std::make_unique<juce::Label> ("nameLabel", TRANS ("Preset Name:"));
    nameLabel->setFont (juce::Font ("Arial", kNameFontHeight, juce::Font::plain));
    nameLabel->setJustificationType (juce::Justification::centredRight);
    makeReadOnly (*nameLabel);
    addAndMakeVisible (*nameLabel);

    // setSize calls resized() at once, and that dereferences both labels, the box and the button,
    // so it has to follow their creation.
    setSize (dialogWidth, dialogHeight);
    // The focus cannot be taken here because the component is not on screen yet; the request waits
    // as a message until the modal loop runs.
    triggerAsyncUpdate();
}

FavoriteComponent::~FavoriteComponent()
{
    // The dialog may close before the message is delivered, and the callback must not run on a
    // component that is being destroyed.
    cancelPendingUpdate();
}

void FavoriteComponent::paint (juce::Graphics& g)
{
    // drawImage uses the opacity of the current colour, so an opaque one is set first; without a
    // valid picture the window's own background stays visible.
    g.setColour (juce::Colours::black);

    if (favoriteBackground.isValid())
        g.drawImage (favoriteBackground, juce::Rectangle<int> (dialogWidth, dialogHeight).toFloat(),
                     juce::RectanglePlacement::stretchToFit);
}

void FavoriteComponent::resized()
{
    mainLabel->setBounds (kMainLabel);
    nameLabel->setBounds (kNameLabel);
    // The positions chain from left to right, so the name label must be placed before the box and
    // the box before the button.
    nameTextBox->setBounds (nameLabel->getRight() + kNameBoxGap, kNameBoxY, kNameBoxWidth, kNameBoxHeight);
    saveButton->setBounds (nameTextBox->getRight() + kSaveButtonGap, kSaveButtonY, kSaveButtonWidth, kSaveButtonHeight);
}

void FavoriteComponent::handleAsyncUpdate()
{
    nameTextBox->grabKeyboardFocus();
}

void FavoriteComponent::buttonClicked (juce::Button* button)
{
    // Without a panel or a preset loader there is nothing to save from, so the click is ignored
    // without a message.
    if (button != saveButton.get() || host.panel == nullptr || host.presetLoader == nullptr)
        return;

    // Read afresh at each click, so a name corrected after a refusal is the one tried next. It is
    // passed on untrimmed.
    const auto name = nameTextBox->getText();
    const auto folder = getFavouritesFolder();
    const auto result = saveFavorite (*host.panel, host.presetLoader->resetFilePath, folder, name);

    if (result != FavoriteResult::saved)
    {
        tellResult (result, folder.getChildFile (name));
        return;
    }

    // Comes last because it hides the window and so lets the modal loop end.
    if (auto* window = findParentComponentOfClass<FavoriteWindow>())
        window->favoriteSaved();
}

//==============================================================================
FavoriteWindow::FavoriteWindow (SynthHostComponent& host, bool& saved)
    : juce::DialogWindow (TRANS ("Favorite"), kBackgroundColour, true, true),
      savedFlag (saved)
{
    content = new FavoriteComponent (host);
    // The loop runs inside this constructor, so savedFlag must already be bound and content
    // assigned. By the time the constructor returns, the dialog has been closed.
    runModalDialog (*this, content, FavoriteComponent::dialogWidth, FavoriteComponent::dialogHeight);
}

FavoriteWindow::~FavoriteWindow() = default;

void FavoriteWindow::closeButtonPressed()
{
    // Hiding is enough: the window object belongs to openFavoriteDialog's scope and is destroyed
    // there.
    setVisible (false);
}

void FavoriteWindow::favoriteSaved()
{
    // Set before closing, so the opener finds the result when the loop returns. The close button
    // and Escape skip this line and leave the flag false.
    savedFlag = true;
    closeButtonPressed();
}

//==============================================================================
bool openFavoriteDialog (SynthHostComponent& host)
{
    // A host without a controller still gets its dialog; only the focus handling is left out.
    auto* keyboard = host.controller != nullptr ? host.controller->keyboard.get() : nullptr;

    // The host's repaints would take the focus back from the dialog.
    if (keyboard != nullptr)
        keyboard->setWantsKeyboardFocus (false);

    bool saved = false;

    {
        // The inner scope destroys the window before the confirmation below is shown.
        FavoriteWindow window (host, saved);
    }

    if (saved)
        MyAlertWindow box (0, TRANS ("Preset saved!"), "close",
                           TRANS ("Your Favorites can be found in the Synth's preset menu") + " "
                               + "(Options -> Launch Standalone Synth).",
                           nullptr, "stay");

    // Reached after a cancelled dialog as well as after a save, since nothing above returns early;
    // otherwise the computer keys would stay without their keyboard.
    if (keyboard != nullptr)
        keyboard->setWantsKeyboardFocus (true);

    return saved;
}

} // namespace tonequill
