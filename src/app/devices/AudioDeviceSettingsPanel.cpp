/*
 * Builds the audio device controls of a settings panel and applies what the user picks to the
 * device manager. The manager holds the truth: a choice in a box reaches comboBoxChanged, which
 * hands the manager a changed set-up, and the manager's change message leads back to
 * refreshControls, which makes, refills or removes controls to match the open device. Boxes are
 * filled with asynchronous notices, so a refresh also ends in comboBoxChanged, and the handlers
 * there must cope with a choice that is already in force. Layout runs top to bottom over whichever
 * controls exist.
 */
#include "AudioDeviceSettingsPanel.h"
#include "DeviceRules.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill
{

// Shared by all panels and used up by refreshBufferSizeBox, which runs only with a device open.
// While no device is open the flag stays set and waits.
bool firstDeviceSetup = false;

namespace
{
    const juce::Colour kLabelColour { 0xff363636 };
    constexpr float kLabelFontHeight = 14.0f;
    // A juce::ComboBox reports 0 when nothing is selected and the device ids start at 1, so a
    // negative id is free for the "none" item.
    constexpr int kNoDeviceId = -1;

    // Layout, as proportions of the panel's width where the controls scale
    // with it (for the dialog's 500 pixels: boxes at 175, 202 wide).
    constexpr float kLeft = 0.35f;
    constexpr float kBoxWidth = 0.405f;
    constexpr float kTestButtonX = 0.76f;
    constexpr float kMeterX = 0.77f;
    constexpr float kMeterWidth = 0.18f;
    constexpr float kInputListWidth = 0.55f;
    constexpr int kBoxHeight = 24;
    constexpr int kRowStep = 30;
    constexpr int kTestButtonWidth = 51, kTestButtonHeight = 28;
    // The step is the list's height plus the gap below it, 70 + 6 = 76; change them together.
    constexpr int kOutputListWidth = 202, kOutputListHeight = 70, kOutputListStep = 76;
    constexpr int kListGap = 6;
    constexpr int kHeaderRaise = 15;            // the fold header sits this far up into the gap above it
    constexpr int kHeaderWidth = 300, kHeaderHeight = 23;
    constexpr int kSampleRateDrop = 12;         // below the header's line
    constexpr int kBufferSizeDrop = 42;
}

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (juce::AudioIODeviceType& deviceType, const AudioDeviceSetupDetails& details)
    : type (deviceType),
      setup (details),
      testImage (EmbeddedPictures::get ("deviceTestImage")),
      testDownImage (EmbeddedPictures::get ("deviceTestPressedImage")),
      boxImages { EmbeddedPictures::get ("deviceBoxImage") },
      labelFont (getDeviceLabelFont())
{
    // Must exist before refreshControls runs, because resized() uses this header without a null
    // check.
    advancedHeader = std::make_unique<AdvancedSettingsComponent> (this);
    addAndMakeVisible (*advancedHeader);

    // JUCE requires a scan before a device type is asked for its device names, which
    // refreshControls does.
    type.scanForDevices();
    setup.manager->addChangeListener (this);
    refreshControls();
}

// The manager keeps a plain pointer to its listener, so a panel that stayed registered would be
// called after its destruction.
AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    setup.manager->removeChangeListener (this);
}

std::unique_ptr<MyComboBox> AudioDeviceSettingsPanel::makeBox (const juce::String& name, juce::Colour textColour)
{
    auto box = std::make_unique<MyComboBox> (name, &boxImages);
    box->setColour (juce::ComboBox::textColourId, textColour);
    box->showArrow = true;
    box->imagePlacement = juce::RectanglePlacement::stretchToFit;
    addAndMakeVisible (*box);
    return box;
}

juce::Font getDeviceLabelFont()
{
    return juce::Font (EmbeddedTypefaces::getSans()).withHeight (kLabelFontHeight);
}

// The label is attached to the left of its control and from then on follows the control's
// position, parent and visibility. That is why resized() never places a label, and why folding the
// advanced part hides the labels with their boxes. The caller owns the label.
std::unique_ptr<juce::Label> makeDeviceLabel (const juce::String& text, const juce::Font& font, juce::Component& control)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (font);
    label->setColour (juce::Label::textColourId, kLabelColour);
    label->setJustificationType (juce::Justification::centredRight);
    label->attachToComponent (&control, true);
    return label;
}

//==============================================================================
void AudioDeviceSettingsPanel::refreshControls()
{
    // The device boxes come first and need no open device; the channel, rate and buffer controls
    // below are read from the device itself.
    refreshDeviceBox (false);
    refreshDeviceBox (true);
    updateControlPanelSlot();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        refreshChannelList (ChannelSelectorListBox::audioOutputType, setup.minOutputChannels, setup.maxOutputChannels);
        refreshChannelList (ChannelSelectorListBox::audioInputType, setup.minInputChannels, setup.maxInputChannels);
        refreshSampleRateBox (*device);
        refreshBufferSizeBox (*device);
    }
    else
    {
        sampleRateLabel.reset();
        sampleRateBox.reset();
        bufferSizeLabel.reset();
        bufferSizeBox.reset();

        // Runs after refreshDeviceBox, which leaves the boxes showing nothing when no device is
        // open, and turns that into a visible "none". A box that was not made is null here.
        for (auto* box : { outputDeviceBox.get(), inputDeviceBox.get() })
            if (box != nullptr)
                box->setSelectedId (kNoDeviceId, juce::sendNotificationAsync);
    }

    // Children are placed first because the panel's new height is worked out from them. setSize
    // calls resized() again only if the size really changes, so it cannot replace this call.
    resized();
    setSize (getWidth(), getHeightForChildren (*this));
}

// A box is made once and refilled at each refresh. Its listener stays attached, so the refill is
// reported to comboBoxChanged as well.
void AudioDeviceSettingsPanel::refreshDeviceBox (bool inputs)
{
    const auto separate = type.hasSeparateInputsAndOutputs();
    auto& box = inputs ? inputDeviceBox : outputDeviceBox;
    // A type that opens one device for both directions shows only the output box, labelled
    // "Device:". With 0 output and 2 input channels wanted on such a type, that box still appears,
    // but without a test button.
    const auto wanted = inputs ? setup.maxInputChannels > 0 && separate
                               : setup.maxOutputChannels > 0 || ! separate;

    if (wanted)
    {
        if (box == nullptr)
        {
            if (inputs)
            {
                box = makeBox ("audio input", kLabelColour);
                inputDeviceLabel = makeDeviceLabel (TRANS ("Audio Input:"), labelFont, *box);
                inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
                addAndMakeVisible (*inputLevelMeter);
            }
            else
            {
                box = makeBox ("audio output", juce::Colours::black);
                outputDeviceLabel = makeDeviceLabel (separate ? TRANS ("Audio Output:") : TRANS ("Device:"), labelFont, *box);

                if (setup.maxOutputChannels > 0)
                {
                    testButton = std::make_unique<MyImageButton> (TRANS ("Test"));
                    addAndMakeVisible (*testButton);
                    showButtonPictures (*testButton, testImage, testDownImage);
                    testButton->addListener (this);
                }
            }

            box->addListener (this);
        }

        fillDeviceBox (*box, inputs);
    }

    selectCurrentDevice (box.get(), inputs);
}

void AudioDeviceSettingsPanel::fillDeviceBox (MyComboBox& box, bool inputs)
{
    box.clear (juce::sendNotificationAsync);

    const auto names = type.getDeviceNames (inputs);

    // An id is the device's index plus one, and a skipped empty name keeps its number. Names "A",
    // "", "C" give ids 1 and 3, so selectCurrentDevice finds "C" at index 2 as id 3. Numbering
    // only the added items would break that match.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            box.addItem (names[i], i + 1);

    box.addItem (TRANS ("<< none >>"), kNoDeviceId);
    box.setSelectedId (kNoDeviceId, juce::sendNotificationAsync);
}

void AudioDeviceSettingsPanel::selectCurrentDevice (MyComboBox* box, bool inputs)
{
    if (box == nullptr)
        return;

    // With no current device the index is -1, which becomes id 0: the box shows nothing, and
    // applyDeviceChoice reads that as no new choice.
    const auto index = type.getIndexOfDevice (setup.manager->getCurrentAudioDevice(), inputs);
    box->setSelectedId (index + 1, juce::sendNotificationAsync);

    if (! inputs && testButton != nullptr)
        testButton->setEnabled (index >= 0);
}

void AudioDeviceSettingsPanel::updateControlPanelSlot()
{
    // Rebuilt each time, since the new device may have no control panel where the last one had.
    // The resized() call at the end also hides the new header while the advanced part is folded.
    controlPanelHeader.reset();

    if (auto* device = setup.manager->getCurrentAudioDevice(); device != nullptr && device->hasControlPanel())
    {
        controlPanelHeader = std::make_unique<AdvancedSettingsComponent> (this);
        addAndMakeVisible (*controlPanelHeader);
    }

    resized();
}

// Call only with a device open: the device is used without a check.
void AudioDeviceSettingsPanel::refreshChannelList (ChannelSelectorListBox::BoxType boxType, int minimum, int maximum)
{
    const auto outputs = boxType == ChannelSelectorListBox::audioOutputType;
    auto& list = outputs ? outputChannelList : inputChannelList;
    auto& label = outputs ? outputChannelLabel : inputChannelLabel;
    auto* device = setup.manager->getCurrentAudioDevice();
    const auto numChannels = (outputs ? device->getOutputChannelNames() : device->getInputChannelNames()).size();

    // A list appears only if there is something to choose. With a minimum of 2, a two-channel
    // device gets none (2 < 2 is false), while a four-channel device does.
    if (maximum > 0 && minimum < numChannels)
    {
        if (list == nullptr)
        {
            list = std::make_unique<ChannelSelectorListBox> (setup, boxType,
                                                             outputs ? TRANS ("(no audio output channels found)")
                                                                     : TRANS ("(no audio input channels found)"));
            addAndMakeVisible (*list);
            label = makeDeviceLabel (outputs ? TRANS ("Active Output Channels:") : TRANS ("Active Input Channels:"), labelFont, *list);
        }

        list->refresh();
    }
    else
    {
        label.reset();
        list.reset();
    }
}

void AudioDeviceSettingsPanel::refreshSampleRateBox (juce::AudioIODevice& device)
{
    if (sampleRateBox == nullptr)
    {
        sampleRateBox = makeBox ("sample rate", kLabelColour);
        sampleRateLabel = makeDeviceLabel (TRANS ("Sample Rate:"), labelFont, *sampleRateBox);
    }
    else
    {
        sampleRateBox->clear (juce::sendNotificationAsync);
        sampleRateBox->removeListener (this);
    }

    for (auto rate : device.getAvailableSampleRates())
    {
        // The rounded rate serves as the item id, so 44100.0 becomes 44100 and comboBoxChanged can
        // use the id directly as the new rate. Zero is left out because JUCE reserves that id.
        const auto id = juce::roundToInt (rate);

        if (id != 0)
            sampleRateBox->addItem (getSampleRateText (rate), id);
    }

    sampleRateBox->setSelectedId (juce::roundToInt (device.getCurrentSampleRate()), juce::sendNotificationAsync);
    sampleRateBox->addListener (this);
}

void AudioDeviceSettingsPanel::refreshBufferSizeBox (juce::AudioIODevice& device)
{
    if (bufferSizeBox == nullptr)
    {
        bufferSizeBox = makeBox ("buffer size", kLabelColour);
        bufferSizeLabel = makeDeviceLabel (TRANS ("Audio Buffer Size:"), labelFont, *bufferSizeBox);
    }
    else
    {
        bufferSizeBox->clear (juce::sendNotificationAsync);
        bufferSizeBox->removeListener (this);
    }

    const auto rate = device.getCurrentSampleRate();

    // The size in samples is the item id, which comboBoxChanged writes back unchanged as the
    // buffer size.
    for (auto size : device.getAvailableBufferSizes())
        if (size != 0)
            bufferSizeBox->addItem (getBufferSizeText (size, rate), size);

    // The selection is announced asynchronously, after the listener has been added back below, so
    // comboBoxChanged receives it and applies the first set-up's size. A synchronous notice would
    // be lost here.
    if (firstDeviceSetup)
    {
        // Asked once: a device without a 512-sample buffer shows no choice,
        // and nothing is applied.
        bufferSizeBox->setSelectedId (kFirstSetupBufferSize, juce::sendNotificationAsync);
        firstDeviceSetup = false;
    }
    else
    {
        bufferSizeBox->setSelectedId (device.getCurrentBufferSizeSamples(), juce::sendNotificationAsync);
    }

    bufferSizeBox->addListener (this);
}

//==============================================================================
void AudioDeviceSettingsPanel::resized()
{
    const auto w = getWidth();
    const auto left = juce::roundToInt (kLeft * (float) w);
    const auto boxWidth = juce::roundToInt (kBoxWidth * (float) w);
    // Running top edge of the next row. A control that does not exist adds nothing, so those below
    // move up. With all present, the output box is at 0, the input box at 30, the output list at
    // 60 and the input list at 136.
    int y = 0;

    if (outputDeviceBox != nullptr)
    {
        outputDeviceBox->setBounds (left, y, boxWidth, kBoxHeight);

        if (testButton != nullptr)
            testButton->setBounds (juce::roundToInt (kTestButtonX * (float) w), y + 1, kTestButtonWidth, kTestButtonHeight);

        y += kRowStep;
    }

    if (inputDeviceBox != nullptr)
    {
        inputDeviceBox->setBounds (left, y, boxWidth, kBoxHeight);

        if (inputLevelMeter != nullptr)
            inputLevelMeter->setBounds (juce::roundToInt (kMeterX * (float) w), y,
                                        juce::roundToInt (kMeterWidth * (float) w), kBoxHeight);

        y += kRowStep;
    }

    if (outputChannelList != nullptr)
    {
        outputChannelList->setBounds (left, y, kOutputListWidth, kOutputListHeight);
        y += kOutputListStep;
    }

    if (inputChannelList != nullptr)
    {
        // Unlike the output list's fixed height, this one depends on the number of rows, so
        // everything below it shifts with the device's inputs.
        const auto h = getChannelListHeight (inputChannelList->getRowHeight(), inputChannelList->getNumRows(),
                                             inputChannelList->getOutlineThickness());
        inputChannelList->setBounds (left, y, juce::roundToInt (kInputListWidth * (float) w), h);
        y += h + kListGap;
    }

    advancedHeader->setBounds (left, y - kHeaderRaise, kHeaderWidth, kHeaderHeight);

    // The advanced part keeps its place while folded, so the panel's height
    // does not jump when it opens.
    const auto open = advancedHeader->expanded;

    if (sampleRateBox != nullptr)
    {
        sampleRateBox->setVisible (open);
        sampleRateBox->setBounds (left, y + kSampleRateDrop, boxWidth, kBoxHeight);
    }

    if (bufferSizeBox != nullptr)
    {
        bufferSizeBox->setVisible (open);
        bufferSizeBox->setBounds (left, y + kBufferSizeDrop, boxWidth, kBoxHeight);
    }

    if (controlPanelHeader != nullptr)
    {
        controlPanelHeader->setVisible (open);
        // One row below the buffer size box: 42 + 30 = 72 below the running edge. Only the
        // position is set; the header keeps its own size.
        controlPanelHeader->setTopLeftPosition (left, y + kBufferSizeDrop + kRowStep);
    }
}

//==============================================================================
juce::String AudioDeviceSettingsPanel::applyDeviceChoice (bool inputBoxChanged)
{
    auto& manager = *setup.manager;
    // A copy of the whole set-up, so whatever is not changed below goes back to the manager as it
    // was.
    auto config = manager.getAudioDeviceSetup();
    const auto current = config;

    // "<< none >>" chooses no device; a box that shows nothing chooses nothing new.
    const auto chosenName = [] (const MyComboBox& box, const juce::String& currentName)
    {
        // Three cases: 0 keeps the current name, a negative id gives an empty name, which means no
        // device, and a positive id gives the name shown.
        const auto id = box.getSelectedId();
        return id == 0 ? currentName : id < 0 ? juce::String() : box.getText();
    };

    if (outputDeviceBox != nullptr)
        config.outputDeviceName = chosenName (*outputDeviceBox, current.outputDeviceName);

    if (inputDeviceBox != nullptr)
        config.inputDeviceName = chosenName (*inputDeviceBox, current.inputDeviceName);

    if (! type.hasSeparateInputsAndOutputs())
        config.inputDeviceName = config.outputDeviceName;

    // The boxes also report the refresh that showed the current devices in
    // them; applying that again would put the user's channel choice back to
    // the default pair, and with no device open would store an empty choice.
    if (config.outputDeviceName == current.outputDeviceName && config.inputDeviceName == current.inputDeviceName)
        return {};

    // Only the side whose box changed returns to default channels, as its old channel choice
    // belonged to another device; the other side keeps its own.
    if (inputBoxChanged)
        config.useDefaultInputChannels = true;
    else
        config.useDefaultOutputChannels = true;

    // The true marks this as the user's own choice, which the manager then includes in the state
    // it saves.
    const auto error = manager.setAudioDeviceSetup (config, true);

    // Done after a failure too, so that the boxes show the device the manager really has and not
    // the one that was asked for.
    selectCurrentDevice (inputDeviceBox.get(), true);
    selectCurrentDevice (outputDeviceBox.get(), false);
    updateControlPanelSlot();
    resized();
    return error;
}

void AudioDeviceSettingsPanel::comboBoxChanged (juce::ComboBox* box)
{
    juce::String error;

    if (box == outputDeviceBox.get() || box == inputDeviceBox.get())
    {
        error = applyDeviceChoice (box == inputDeviceBox.get());
    }
    else if (box == sampleRateBox.get() || box == bufferSizeBox.get())
    {
        // A box that was cleared, or told to select an id it does not hold, reports 0, and that
        // must not be applied as a rate or size.
        if (box->getSelectedId() <= 0)
            return;

        auto config = setup.manager->getAudioDeviceSetup();

        if (box == sampleRateBox.get())
            config.sampleRate = box->getSelectedId();
        else
            config.bufferSize = box->getSelectedId();

        error = setup.manager->setAudioDeviceSetup (config, true);
    }

    // The manager's own texts are technical and untranslated: the box says
    // only what failed.
    if (error.isNotEmpty())
        MyAlertWindow failed (0, TRANS ("Error when trying to open device"), "close", {}, nullptr, "stay");
}

void AudioDeviceSettingsPanel::buttonClicked (juce::Button* button)
{
    if (button == testButton.get())
        setup.manager->playTestSound();
}

// Also follows changes this panel made itself. The round ends because the refreshed boxes then
// name the devices already in use, and applyDeviceChoice returns early.
void AudioDeviceSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshControls();
}

} // namespace tonequill
