/*
 * Builds the dialog's fixed-size content and runs its CLOSE sequence. The constructor creates the
 * children and lays them out through setSize; resized() later recentres the content inside its
 * parent. CLOSE extends the program's list of known MIDI inputs, lets the shown screen refresh,
 * and finally hands over to the enclosing window, whose own close handler stores the device
 * set-up.
 */
#include "AudioPrefs.h"
#include "DeviceRules.h"
#include "MidiInputs.h"
#include "app/settings/ProgramValues.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill
{

namespace
{
    constexpr float kWarningFontHeight = 12.0f;
    const juce::Colour kWarningColour { 0xff777777 };

    const juce::Rectangle<int> kDeviceComponentBounds { 40, 10, 500, 325 };
    constexpr int kCloseButtonX = 269;
    constexpr int kCloseButtonRise = 52;        // from the content's bottom to the button's top
    constexpr int kWarningX = 72, kWarningWidth = 462, kWarningHeight = 24;
    constexpr int kWarningRise = 30;            // from the button's top to the note's
}

AudioPrefs::AudioPrefs (juce::AudioDeviceManager& manager, std::function<void()> refresh, bool firstSetup)
    : deviceManager (manager),
      refreshShownModule (std::move (refresh)),
      warningFont (juce::Font (EmbeddedTypefaces::getSans()).withHeight (kWarningFontHeight))
{
    deviceComponent = std::make_unique<MyAudioDeviceComponent> (deviceManager, 0, 0, 2, 2, true, true, firstSetup);
    addAndMakeVisible (*deviceComponent);

    closeImage = EmbeddedPictures::get ("alertClose");
    closeDownImage = EmbeddedPictures::get ("alertClosePressed");
    backgroundImage = EmbeddedPictures::get ("deviceSettingsBackground");

    closeButton = std::make_unique<MyImageButton> ("closeButton");
    addAndMakeVisible (*closeButton);
    showButtonPictures (*closeButton, closeImage, closeDownImage);
    closeButton->addListener (this);

    // Added after the device panel, so the note lies in front where the two overlap: the panel
    // reaches down to y 335, the note covers 310 to 334.
    warningLabel = std::make_unique<juce::Label> ("warningLabel",
                                                  TRANS ("NOTE: You'll have to close this window before all changes take effect"));
    addAndMakeVisible (*warningLabel);
    warningLabel->setFont (warningFont);
    warningLabel->setJustificationType (juce::Justification::centred);
    warningLabel->setEditable (false, false, false);
    warningLabel->setColour (juce::Label::textColourId, kWarningColour);

    // Must stay last: setSize calls resized() at once, which dereferences the panel, the button
    // and the label.
    setSize (contentWidth, contentHeight);
}

AudioPrefs::~AudioPrefs() = default;

void AudioPrefs::paint (juce::Graphics& g)
{
    g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void AudioPrefs::resized()
{
    deviceComponent->setBounds (kDeviceComponentBounds);
    closeButton->setBoundsFromImage (kCloseButtonX, contentHeight - kCloseButtonRise);
    // Placed from the button's position, so the button comes first: 392 - 52 = 340, then 340 - 30
    // = 310.
    warningLabel->setBounds (kWarningX, closeButton->getY() - kWarningRise, kWarningWidth, kWarningHeight);

    // There is no parent yet during construction. Calling setBounds from here does not recurse
    // endlessly, because a call that leaves the size unchanged only moves the component.
    if (auto* window = getParentComponent())
        setBounds (juce::Rectangle<int> (contentWidth, contentHeight).withCentre (window->getLocalBounds().getCentre()));
}

void AudioPrefs::buttonClicked (juce::Button* button)
{
    if (button != closeButton.get())
        return;

    // Done before the callback, so the callback already finds the extended list.
    mergeKnownMidiInputs (knownMidiInputs, MidiInputs::getNames (MidiInputs::getAvailable()));

    if (refreshShownModule)
        refreshShownModule();

    // Comes last because closing hides the window and so ends its modal loop.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->closeButtonPressed();
}

} // namespace tonequill
