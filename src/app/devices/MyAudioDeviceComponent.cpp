/*
 * Builds the dialog's controls and keeps them in step with the device manager, which is the shared
 * state. The type box and the MIDI list change the manager, and its change messages lead back to
 * refreshControls, which shows the current type, replaces the panel if the type differs and lays
 * out again. Separately, the watcher's wake-ups reach handleAsyncUpdate, which refreshes the MIDI
 * rows alone. The list keeps no ticks of its own; painting asks the manager for them.
 */
#include "MyAudioDeviceComponent.h"
#include "MidiInputs.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

namespace
{
    const juce::Colour kNoInputsColour { 0xff808080 };

    // Layout (for the dialog's 500 pixels the controls start at 175).
    constexpr float kLeft = 0.35f;
    constexpr float kTypeBoxWidth = 0.41f;
    constexpr int kTop = 5;
    constexpr int kMidiListWidth = 202, kMidiListHeight = 70;
    constexpr int kBelowMidiList = 81;
    constexpr int kTypeBoxDrop = 5;
    constexpr int kTypeBoxHeight = 24;
    constexpr int kBelowTypeBox = 42;
    constexpr int kNoInputsX = 5, kNoInputsY = 7;
}

MyAudioDeviceComponent::MyAudioDeviceComponent (juce::AudioDeviceManager& manager,
                                                int minInputs, int maxInputs, int minOutputs, int maxOutputs,
                                                bool showMidiInputs, bool stereoPairs, bool firstSetup)
    : deviceManager (manager),
      boxImages { EmbeddedPictures::get ("deviceBoxImage") },
      labelFont (getDeviceLabelFont()),
      minOutputChannels (minOutputs),
      maxOutputChannels (maxOutputs),
      minInputChannels (minInputs),
      maxInputChannels (maxInputs),
      useStereoPairs (stereoPairs)
{
    firstDeviceSetup = firstSetup;

    // Asking for the types creates and scans them if that has not happened yet.
    const auto& types = deviceManager.getAvailableDeviceTypes();

    if (types.size() > 1)
    {
        deviceTypeBox = std::make_unique<MyComboBox> (juce::String(), &boxImages);
        deviceTypeBox->setColour (juce::ComboBox::textColourId, juce::Colours::black);
        deviceTypeBox->showArrow = true;
        deviceTypeBox->imagePlacement = juce::RectanglePlacement::stretchToFit;

        // Item ids are the type's index plus one, since a combo box keeps id 0 for nothing
        // selected; the readers of the id subtract the one again. A nameless type gets no item but
        // uses up its number: with index 1 of three nameless, the ids are 1 and 3.
        for (int i = 0; i < types.size(); ++i)
            if (const auto name = types.getUnchecked (i)->getTypeName(); name.isNotEmpty())
                deviceTypeBox->addItem (name, i + 1);

        addAndMakeVisible (*deviceTypeBox);
        deviceTypeBox->addListener (this);
        deviceTypeLabel = makeDeviceLabel (TRANS ("Audio Device Type:"), labelFont, *deviceTypeBox);
    }

    if (showMidiInputs)
    {
        midiInputList = std::make_unique<MidiInputSelectorComponentListBox> (deviceManager);
        addAndMakeVisible (*midiInputList);
        midiInputLabel = makeDeviceLabel (TRANS ("Active MIDI inputs:"), labelFont, *midiInputList);
    }

    deviceManager.addChangeListener (this);
    refreshControls();

    watcher = std::make_unique<DeviceWatcher> ("Periph Watcher", *this);
    watcher->startThread();
}

MyAudioDeviceComponent::~MyAudioDeviceComponent()
{
    deviceManager.removeChangeListener (this);
    // The thread has to end before the pending update is cancelled: while it runs, it could post
    // another one right after the cancel, to be delivered to a component already gone.
    watcher.reset();
    cancelPendingUpdate();
}

//==============================================================================
void MyAudioDeviceComponent::refreshControls()
{
    const auto currentType = deviceManager.getCurrentAudioDeviceType();

    // This selects the item with that text, so that getSelectedId below gives the current type. It
    // is silent because a notification would come back through comboBoxChanged.
    if (deviceTypeBox != nullptr)
        deviceTypeBox->setText (currentType, juce::dontSendNotification);

    if (settingsPanel == nullptr || settingsPanelTypeName != currentType)
    {
        settingsPanelTypeName = currentType;
        settingsPanel.reset();

        // Without a type box there is at most one type, at index 0. If no item matches the current
        // type, the selected id is 0 and the index -1; the array answers null for that, and no
        // panel is built.
        const auto index = deviceTypeBox != nullptr ? deviceTypeBox->getSelectedId() - 1 : 0;

        if (auto* type = deviceManager.getAvailableDeviceTypes()[index])
        {
            settingsPanel = std::make_unique<AudioDeviceSettingsPanel> (
                *type, AudioDeviceSetupDetails { &deviceManager, minInputChannels, maxInputChannels,
                                                 minOutputChannels, maxOutputChannels, useStereoPairs });
            addAndMakeVisible (*settingsPanel);
            // The layout below keeps whatever height the panel has, so the panel gets the chance
            // to set its own first.
            settingsPanel->resized();
        }
    }

    if (midiInputList != nullptr)
    {
        midiInputList->updateContent();
        midiInputList->repaint();
    }

    resized();
}

// Stacks what exists from the top down. With both optional parts and a width of 500, the list is
// at (175, 5), the type box at y 86 with a width of 205, and the panel at y 123. Without the list,
// the box moves up to y 10 and the panel to 47; with neither, the panel starts at 5.
void MyAudioDeviceComponent::resized()
{
    const auto w = getWidth();
    const auto left = juce::roundToInt (kLeft * (float) w);
    int y = kTop;

    if (midiInputList != nullptr)
    {
        midiInputList->setBounds (left, kTop, kMidiListWidth, kMidiListHeight);
        y = kBelowMidiList;
    }

    if (deviceTypeBox != nullptr)
    {
        deviceTypeBox->setBounds (left, y + kTypeBoxDrop, juce::roundToInt (kTypeBoxWidth * (float) w), kTypeBoxHeight);
        y += kBelowTypeBox;
    }

    if (settingsPanel != nullptr)
        settingsPanel->setBounds (0, y, w, settingsPanel->getHeight());
}

void MyAudioDeviceComponent::childBoundsChanged (juce::Component* child)
{
    // Placing the panel in resized comes back here; the repetition ends because setting unchanged
    // bounds sends no notification.
    if (child != nullptr && child == settingsPanel.get())
        resized();
}

void MyAudioDeviceComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != deviceTypeBox.get())
        return;

    const auto& types = deviceManager.getAvailableDeviceTypes();

    if (auto* type = types[deviceTypeBox->getSelectedId() - 1])
    {
        // The old type's panel goes before the manager leaves that type, and its absence makes
        // refreshControls build a new one. The manager's own change message arrives later and
        // finds the panel already matching.
        settingsPanel.reset();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        refreshControls();
    }
}

void MyAudioDeviceComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshControls();
}

void MyAudioDeviceComponent::handleAsyncUpdate()
{
    if (midiInputList == nullptr)
        return;

    // Rows may move when an input vanishes, but the ticks stay with their devices, as painting
    // looks them up by identifier.
    midiInputList->setDevices (MidiInputs::getAvailable());
    midiInputList->updateContent();
    midiInputList->repaint();
}

//==============================================================================
MyAudioDeviceComponent::MidiInputSelectorComponentListBox::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& manager)
    : deviceManager (manager)
{
    setDevices (MidiInputs::getAvailable());
    setModel (this);
    setOutlineThickness (1);
}

MyAudioDeviceComponent::MidiInputSelectorComponentListBox::~MidiInputSelectorComponentListBox() = default;

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::setDevices (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    // Both lists are replaced together: rows are counted and drawn by name but toggled through
    // devices at the same index.
    devices = inputs;
    itemNames = MidiInputs::getNames (inputs);
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::toggle (int row)
{
    if (! juce::isPositiveAndBelow (row, devices.size()))
        return;

    // Nothing is repainted here: the manager broadcasts a change when an input is opened or
    // closed, and refreshControls then redraws the rows.
    const auto identifier = devices.getReference (row).identifier;
    deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
}

int MyAudioDeviceComponent::MidiInputSelectorComponentListBox::getNumRows()
{
    return itemNames.size();
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::paint (juce::Graphics& g)
{
    MyListBox::paint (g);

    if (itemNames.isEmpty())
    {
        g.setColour (kNoInputsColour);
        g.setFont (font);
        g.drawText (TRANS ("No MIDI Inputs Found"), kNoInputsX, kNoInputsY, getWidth(), getHeight(),
                    juce::Justification::topLeft, true);
    }
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::paintListBoxItem (int row, juce::Graphics& g,
                                                                                  int width, int height, bool)
{
    // The open state is passed on in place of the row's selection, which is ignored. The range
    // check covers row numbers past the last device, which a list box may ask to have painted.
    const auto enabled = juce::isPositiveAndBelow (row, devices.size())
                      && deviceManager.isMidiInputDeviceEnabled (devices.getReference (row).identifier);
    MyListBox::paintListBoxItem (row, g, width, height, enabled);
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    selectRow (row);
    toggle (row);
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    toggle (row);
}

void MyAudioDeviceComponent::MidiInputSelectorComponentListBox::returnKeyPressed (int row)
{
    toggle (row);
}

} // namespace tonequill
