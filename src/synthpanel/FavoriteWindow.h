#pragma once

// The favourite dialog: asks for a name and keeps the sound on a synth host's
// panel as a favourite preset (FavoritePreset.h). A screen that offers a
// favourite button opens it with openFavoriteDialog, which also tells the
// user where the favourite can be found once one has been written.
//
// The dialog closes by a successful save, the title bar's close button or
// Escape (also from the name box); Return in the name box saves, like the
// SAVE button. A refused name, a missing reset patch or a failed write is
// told in a message box, and the dialog stays open with the typed name.
//
// Message thread only.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "FavoritePreset.h"

namespace tonequill
{

class MyImageButton;
class MyTextEditor;
class SynthHostComponent;

class FavoriteComponent : public juce::Component,
                          public juce::Button::Listener,
                          public juce::AsyncUpdater
{
public:
    static constexpr int dialogWidth = 450;
    static constexpr int dialogHeight = 145;

    /** The host must have its panel and preset loader, and outlive the dialog. */
    explicit FavoriteComponent (SynthHostComponent& host);
    ~FavoriteComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** SAVE (and Return in the name box): saves, or tells why not. */
    void buttonClicked (juce::Button*) override;

    /** Once the dialog is up, the name box takes the keyboard focus. */
    void handleAsyncUpdate() override;

    //==============================================================================
    SynthHostComponent& host;
    juce::Image favoriteBackground;
    juce::Image saveImage, saveDownImage;
    juce::Font titleFont;
    std::unique_ptr<juce::Label> mainLabel;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<MyImageButton> saveButton;     // before the name box, which points at it
    std::unique_ptr<MyTextEditor> nameTextBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteComponent)
};

class FavoriteWindow : public juce::DialogWindow
{
public:
    /** Builds the dialog, runs it modally and returns when it is closed;
        savedFlag (the opener's) becomes true when a favourite was written. */
    FavoriteWindow (SynthHostComponent& host, bool& savedFlag);
    ~FavoriteWindow() override;

    /** Hides the window, which ends the modal loop; Escape does the same. */
    void closeButtonPressed() override;

    /** The content's save: sets the opener's flag and closes. */
    void favoriteSaved();

    FavoriteComponent* content = nullptr;   // owned by the window as its content

private:
    bool& savedFlag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteWindow)
};

/** A favourite button's whole action: the host's keyboard lets go of the
    focus, the dialog runs, "Preset saved!" follows a save, and the keyboard
    wants the focus again. Returns whether a favourite was written. */
bool openFavoriteDialog (SynthHostComponent& host);

} // namespace tonequill
