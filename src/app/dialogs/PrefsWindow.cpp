/*
 * Edits three preferences and lets the user hear the volume through a player fed into the
 * program's mixer. The constructor shows the current values, registers the player and loads its
 * sound; the slider and button callbacks then act on each choice at once, so closing has nothing
 * left to save. The mixer borrows the player and the player borrows its reader, so the destructor
 * takes that chain apart from the mixer's end. The window runs all this modally inside its
 * constructor.
 */
#include "PrefsWindow.h"

#include "app/settings/ProgramValues.h"
#include "app/settings/UsageEvents.h"
#include "online/UsageStatistics.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/buttons/ChallengeButton.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/dialogs/ModalDialog.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/sliders/ValueTextSliders.h"
#include "users/UserAttributes.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kBackgroundColour { 0xffd3d3d3 };
    constexpr float kCaptionFontHeight = 15.0f;

    // The knob turns over the Preferences' range in hundredths; its skew
    // gives the quiet end more of the turn.
    constexpr double kVolumeStep = 0.01;
    // The slider raises the turned proportion to 1 / 0.5 = 2, so half a turn gives 0.5 x 0.5, a
    // quarter of the maximum volume.
    constexpr double kVolumeSkew = 0.5;

    // Outside the knob's range, so that a double-click changes nothing.
    constexpr double kDoubleClickValue = 1.0;
    constexpr int kPopupHoverTimeoutMs = 2000;
    constexpr int kTextBoxWidth = 80;
    constexpr int kTextBoxHeight = 20;
    constexpr int kCloseButtonFromBottom = 40;

    // The caption ends short of its switch: the carried sans is wider than
    // the face the rows were first laid out for.
    const juce::Rectangle<int> kTryAgainCaption { 20, 22, 332, 24 };
    const juce::Point<int> kTryAgainButton { 356, 27 };
    const juce::Rectangle<int> kVolumeCaption { 20, 72, 226, 24 };
    const juce::Point<int> kVolumeKnob { 244, 65 };
    const juce::Rectangle<int> kTestButton { 284, 73, 57, 32 };
    const juce::Rectangle<int> kStatisticsCaption { 20, 122, 332, 24 };
    const juce::Point<int> kStatisticsButton { 356, 127 };
    // The y of 0 is a placeholder that resized replaces, since it depends on the component's
    // height.
    const juce::Rectangle<int> kCloseButton { 180, 0, 57, 32 };   // y from the bottom

    std::unique_ptr<juce::Label> makeCaption (const juce::String& text)
    {
        auto label = std::make_unique<juce::Label> ("new label", text);
        label->setFont (juce::Font (kCaptionFontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        return label;
    }
}

PrefComponent::PrefComponent (UserProfile& userToUse, juce::MixerAudioSource& mixerToUse)
    : user (userToUse),
      mixer (mixerToUse),
      background (EmbeddedPictures::get ("aboutBackground")),
      knobImages (EmbeddedPictures::getPictureSet ("knobRingsMedium")),
      testImage (EmbeddedPictures::get ("prefsTestImage")),
      testDownImage (EmbeddedPictures::get ("prefsTestPressedImage")),
      closeImage (EmbeddedPictures::get ("alertClose")),
      closeDownImage (EmbeddedPictures::get ("alertClosePressed"))
{
    // May be null: the callbacks that write attributes check for it first and then store nothing.
    const auto* props = user.props.get();

    tryAgainLabel = makeCaption (TRANS ("Enable \"Try Again\" button for non-Group challenges:"));
    addAndMakeVisible (*tryAgainLabel);

    // The lamp shows the stored state before this component listens, so that
    // showing it writes nothing.
    tryAgainButton = std::make_unique<ChallengeButton> ("tryAgainButton");
    addAndMakeVisible (*tryAgainButton);
    tryAgainButton->setToggle (readUserFlag (props, UserFlag::tryAgainEnabled));
    tryAgainButton->addListener (this);

    responseVolumeLabel = makeCaption (TRANS ("Response Volume (cheering, etc):"));
    addAndMakeVisible (*responseVolumeLabel);

    responseVolumeKnob = std::make_unique<DBSlider> ("responseVolumeKnob", juce::Array<float>());
    auto& knob = *responseVolumeKnob;
    addAndMakeVisible (knob);
    knob.snapToAllowedValues = false;
    // The knob gets a pointer to this component's picture set, which therefore has to stay in
    // place as long as the knob draws.
    knob.images = &knobImages;
    knob.setRange (0.0, kMaxResponseVolume, kVolumeStep);
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setDoubleClickReturnValue (true, kDoubleClickValue);
    knob.setPopupDisplayEnabled (false, false, this, kPopupHoverTimeoutMs);
    knob.setScrollWheelEnabled (false);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, kTextBoxWidth, kTextBoxHeight);
    knob.setSkewFactor (kVolumeSkew, false);
    knob.addListener (this);

    // A stored value that differs from the knob's start arrives in
    // sliderValueChanged once the dialog runs, which writes it back: a file
    // without one gets the default then.
    knob.setValue ((float) readResponseVolume (props), juce::sendNotificationAsync);

    // The false leaves ownership of the player with this component. Until a source is set the
    // player gives silence, so it can join the mixer before the sound is loaded, and stay there if
    // loading fails.
    mixer.addInputSource (&responsePlayer, false);
    // Needs the knob to exist with its stored value, because the player's first gain is read from
    // it.
    openResponseSound();

    statisticsLabel = makeCaption (TRANS ("Allow Tonequill to collect usage information:"));
    addAndMakeVisible (*statisticsLabel);

    statisticsButton = std::make_unique<ChallengeButton> ("analyticsButton");
    addAndMakeVisible (*statisticsButton);
    // Set before listening, so that showing the present choice is not taken for a new consent or
    // withdrawal.
    statisticsButton->setToggle (isUsageStatisticsAllowed());
    statisticsButton->addListener (this);

    testButton = std::make_unique<MyImageButton> ("testButton");
    addAndMakeVisible (*testButton);
    showButtonPictures (*testButton, testImage, testDownImage);
    testButton->addListener (this);

    closeButton = std::make_unique<MyImageButton> ("closeButton");
    addAndMakeVisible (*closeButton);
    showButtonPictures (*closeButton, closeImage, closeDownImage);
    closeButton->addListener (this);

    // Calls resized, which uses all the child controls, so it has to follow their creation.
    setSize (componentWidth, componentHeight);
}

PrefComponent::~PrefComponent()
{
    // The order matters: the mixer's audio callback must have let go of the player before the
    // player goes, and the player must drop its source before the reader it points to is freed.
    responsePlayer.stop();
    mixer.removeInputSource (&responsePlayer);
    responsePlayer.setSource (nullptr);
}

juce::File PrefComponent::getResponseSoundFile()
{
    // The name is appended without a separator, so audioFolder has to end with one.
    return juce::File (audioFolder + "Response3Stars.mp3");
}

// On either failure an alert names the problem and responseReader stays null, which the Test
// button checks; the rest of the dialog works on without the sound.
void PrefComponent::openResponseSound()
{
    const auto file = getResponseSoundFile();
    const auto contact = TRANS ("Please contact ") + supportEmailAddress;

    if (! file.existsAsFile())
    {
        MyAlertWindow box (0, TRANS ("The audio response file is missing"), "close", contact, nullptr, {});
        return;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        MyAlertWindow box (0, TRANS ("The audio response file cannot be read"), "close", contact, nullptr, {});
        return;
    }

    // Read before the next line releases the reader, after which this pointer is null. The player
    // needs the file's own rate to convert to the device's: a 44100 Hz file on a 48000 Hz device
    // would otherwise play too fast and too high.
    const auto sampleRate = reader->sampleRate;
    // The true hands the reader over to the source, which deletes it. The player below takes no
    // ownership, so responseReader must outlive its use there.
    responseReader = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
    responseReader->setLooping (false);
    responsePlayer.setSource (responseReader.get(), 0, nullptr, sampleRate);
    // Set here as well as in sliderValueChanged, since that is not called when the stored volume
    // equals the knob's starting value.
    responsePlayer.setGain ((float) responseVolumeKnob->getValue());
}

//==============================================================================
void PrefComponent::paint (juce::Graphics& g)
{
    // The picture is drawn at its own size, not stretched, so white shows wherever it does not
    // reach.
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);

    if (background.isValid())
        g.drawImage (background, 0, 0, background.getWidth(), background.getHeight(),
                     0, 0, background.getWidth(), background.getHeight());
}

void PrefComponent::resized()
{
    tryAgainLabel->setBounds (kTryAgainCaption);
    tryAgainButton->setBoundsFromImage (kTryAgainButton.x, kTryAgainButton.y);
    responseVolumeLabel->setBounds (kVolumeCaption);
    responseVolumeKnob->setBoundsFromImage (kVolumeKnob.x, kVolumeKnob.y);
    testButton->setBounds (kTestButton);
    statisticsLabel->setBounds (kStatisticsCaption);
    statisticsButton->setBoundsFromImage (kStatisticsButton.x, kStatisticsButton.y);
    // The button starts 40 above the bottom edge and is 32 high, which leaves 8 pixels below it.
    closeButton->setBounds (kCloseButton.withY (getHeight() - kCloseButtonFromBottom));
}

void PrefComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != responseVolumeKnob.get())
        return;

    const auto volume = (float) slider->getValue();
    // Applied before the check for stored attributes, so that a playing test sound follows the
    // knob while it turns, even when there is nowhere to save the value.
    responsePlayer.setGain (volume);

    if (auto* props = user.props.get())
    {
        props->setAttribute ("responseVolume", (double) volume);
        user.save();
    }
}

void PrefComponent::buttonClicked (juce::Button* button)
{
    if (button == tryAgainButton.get())
    {
        // Written at once, like the volume: left to a later write, the
        // choice would be lost with a program that ends first.
        if (auto* props = user.props.get())
        {
            // The flag is kept as the words true and false, not as a number.
            props->setAttribute ("tryAgainEnabled", tryAgainButton->getToggleState() ? "true" : "false");
            user.save();
        }
    }
    else if (button == statisticsButton.get())
    {
        // Switching off is an action of its own, not merely the absence of consent, so both
        // directions pass the user on.
        if (statisticsButton->getToggleState())
            allowUsageStatistics (user);
        else
            withdrawUsageStatistics (user);
    }
    else if (button == testButton.get())
    {
        // No sound could be opened, so Test does nothing.
        if (responseReader == nullptr)
            return;

        // A second press while it plays starts the sound again.
        responsePlayer.setPosition (0.0);
        // The rewind is also needed once the sound has run out: starting from its end would give
        // nothing to hear.
        responsePlayer.start();
    }
    else if (button == closeButton.get())
    {
        // Takes the same way out as the title bar's close button, through the window's override;
        // outside a dialog window the press has no effect.
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->closeButtonPressed();
    }
}

//==============================================================================
PrefsWindow::PrefsWindow (UserProfile& user, juce::MixerAudioSource& mixer)
    : juce::DialogWindow (TRANS ("Preferences"), kBackgroundColour, true, true)
{
    // The component keeps references to both arguments and takes its player out of the mixer when
    // destroyed, so user and mixer must outlive this window.
    content = new PrefComponent (user, mixer);

    runModalDialog (*this, content, PrefComponent::componentWidth, PrefComponent::componentHeight);
}

PrefsWindow::~PrefsWindow() = default;

void PrefsWindow::closeButtonPressed()
{
    // Hiding is enough to end the modal loop. The window is not deleted here, since its
    // constructor is still running that loop.
    setVisible (false);
}

} // namespace tonequill
