/*
 * Lists the open device's channels and turns clicks and keys into changes of the device manager's
 * set-up. refresh() caches only the row names; the ticks are read from the manager at each row's
 * painting, so the list holds no copy of the active channels. Mouse and keyboard handlers all end
 * in toggle(), which edits a copy of the set-up and hands it back to the manager.
 */
#include "ChannelSelectorListBox.h"
#include "DeviceRules.h"

namespace tonequill
{

namespace
{
    const juce::Colour kNoItemsColour { 0xff808080 };
    constexpr float kNoItemsFontHeight = 13.0f;
}

ChannelSelectorListBox::ChannelSelectorListBox (const AudioDeviceSetupDetails& setupDetails, BoxType type,
                                                const juce::String& noItems)
    : setup (setupDetails),
      boxType (type),
      noItemsMessage (noItems)
{
    // The names are fetched before the list becomes its own model, so the first row count asked
    // for is already right.
    refresh();
    setModel (this);
    setOutlineThickness (1);
}

ChannelSelectorListBox::~ChannelSelectorListBox() = default;

// Returns a reference into config, so the result must not outlive the set-up passed in.
const juce::BigInteger& ChannelSelectorListBox::getChannels (const juce::AudioDeviceManager::AudioDeviceSetup& config) const
{
    return boxType == audioInputType ? config.inputChannels : config.outputChannels;
}

void ChannelSelectorListBox::refresh()
{
    // Without an open device the names stay empty, and paint() shows the message instead.
    itemNames.clear();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        itemNames = boxType == audioInputType ? device->getInputChannelNames() : device->getOutputChannelNames();

        if (setup.useStereoPairs)
            itemNames = getChannelPairNames (itemNames);
    }

    // The repaint is needed even when the row count stays the same, since ticks or names may have
    // changed.
    updateContent();
    repaint();
}

void ChannelSelectorListBox::toggle (int row)
{
    if (! juce::isPositiveAndBelow (row, itemNames.size()))
        return;

    // A copy: the bits edited through the reference below reach the device only with
    // setAudioDeviceSetup.
    auto config = setup.manager->getAudioDeviceSetup();
    auto& channels = boxType == audioInputType ? config.inputChannels : config.outputChannels;
    const auto minimum = boxType == audioInputType ? setup.minInputChannels : setup.minOutputChannels;
    const auto maximum = boxType == audioInputType ? setup.maxInputChannels : setup.maxOutputChannels;

    if (setup.useStereoPairs)
        toggleChannelPair (channels, row, minimum, maximum);
    else
        toggleChannel (channels, row, minimum, maximum);

    // While this flag is set the manager picks the default channels itself and would override the
    // bits just edited.
    if (boxType == audioInputType)
        config.useDefaultInputChannels = false;
    else
        config.useDefaultOutputChannels = false;

    setup.manager->setAudioDeviceSetup (config, true);
}

int ChannelSelectorListBox::getNumRows()
{
    return itemNames.size();
}

void ChannelSelectorListBox::paint (juce::Graphics& g)
{
    MyListBox::paint (g);

    if (itemNames.isEmpty())
    {
        g.setColour (kNoItemsColour);
        g.setFont (font.withHeight (kNoItemsFontHeight));
        g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}

// The row's selection is ignored; the tick state goes to the base class in its place.
void ChannelSelectorListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto ticked = isChannelRowTicked (getChannels (setup.manager->getAudioDeviceSetup()), row, setup.useStereoPairs);
    MyListBox::paintListBoxItem (row, g, width, height, ticked);
}

void ChannelSelectorListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // Selection is separate from the tick and gives a later Return key its row.
    selectRow (row);
    toggle (row);
}

void ChannelSelectorListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    toggle (row);
}

void ChannelSelectorListBox::returnKeyPressed (int row)
{
    toggle (row);
}

} // namespace tonequill
