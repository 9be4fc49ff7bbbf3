/*
 * Runs the device selector and its watcher thread with fake audio devices, and in some tests with
 * a MIDI input list of the test's own. A manager gets its device types first, then the selector is
 * built on it and read through its members. Both the device manager and the watcher report changes
 * through the message loop, so a test has to pump messages before it looks at the result.
 * Declaration order matters: the selector comes last and so is destroyed before the manager and
 * the input list it uses.
 */
#include <gtest/gtest.h>
#include "FakeAudioDevices.h"
#include "SettingsDialogDriver.h"
#include "app/devices/MidiInputs.h"
#include "app/devices/MyAudioDeviceComponent.h"
#include "app/devices/StoredDeviceSetup.h"

namespace tonequill
{
namespace
{

/** The selector as the dialog makes it, laid out at the dialog's size. */
std::unique_ptr<MyAudioDeviceComponent> makeSelector (juce::AudioDeviceManager& manager)
{
    auto selector = std::make_unique<MyAudioDeviceComponent> (manager, 0, 0, 2, 2, true, true, false);
    selector->setSize (500, 325);
    return selector;
}

/** Lets messages through until the condition holds or the time is up. */
bool pumpUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // The condition is tested before the deadline, so one that already holds succeeds without any
    // waiting. A failure may come up to one 20 ms slice after the timeout.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        // The awaited changes are delivered on this very thread; sleeping instead of pumping would
        // hold them back until the timeout.
        test::pumpMessages (20);
    }

    return true;
}

TEST (DeviceSelector, WithOneDeviceTypeThePanelSitsRightUnderTheMidiList)
{
    const juce::Array<juce::MidiDeviceInfo> noInputs;
    // With the empty list in place, the row count below does not depend on what is plugged into
    // the machine.
    ScopedMidiInputs midi (noInputs);
    juce::AudioDeviceManager manager;
    test::useFakeType (manager);
    initialiseDeviceManager (manager, nullptr);

    auto selector = makeSelector (manager);
    EXPECT_EQ (selector->deviceTypeBox, nullptr);
    EXPECT_EQ (selector->midiInputList->getBounds(), juce::Rectangle<int> (175, 5, 202, 70));
    EXPECT_EQ (selector->midiInputList->getNumRows(), 0);
    ASSERT_NE (selector->settingsPanel, nullptr);
    // The list ends at 5 + 70 = 75 and the panel starts 6 pixels lower, at 81.
    EXPECT_EQ (selector->settingsPanel->getBounds(), juce::Rectangle<int> (0, 81, 500, 100));
}

TEST (DeviceSelector, TheTypeBoxSwitchesTheManagerAndRebuildsThePanelForTheType)
{
    juce::AudioDeviceManager manager;
    test::useFakeType (manager);
    // Added before initialising, so the manager knows two types by the time the selector is built;
    // with a single type there would be no type box.
    manager.addAudioDeviceType (std::make_unique<test::FakeDeviceType> ("Other", std::vector<test::FakeDeviceInfo> { { "Other Out", 2 } }));
    initialiseDeviceManager (manager, nullptr);

    auto selector = makeSelector (manager);
    ASSERT_NE (selector->deviceTypeBox, nullptr);
    EXPECT_EQ (selector->deviceTypeBox->getText(), "Fake");
    EXPECT_EQ (selector->deviceTypeBox->getBounds(), juce::Rectangle<int> (175, 86, 205, 24));
    EXPECT_EQ (selector->settingsPanel->getY(), 123);
    EXPECT_EQ (selector->settingsPanel->outputDeviceBox->getText(), "Stereo Out");

    // Item ids start at 1, since 0 means no selection in a ComboBox, so 2 is the second type. The
    // box notifies its listeners at once, but the manager's own change message is asynchronous,
    // hence the pumping.
    selector->deviceTypeBox->setSelectedId (2, juce::sendNotificationSync);
    test::pumpMessages();

    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "Other");
    EXPECT_EQ (selector->settingsPanelTypeName, "Other");
    // The panel is read from the selector again, as a pointer taken before the switch might refer
    // to the panel that was replaced.
    ASSERT_NE (selector->settingsPanel, nullptr);
    EXPECT_EQ (selector->settingsPanel->type.getTypeName(), "Other");
    EXPECT_EQ (selector->settingsPanel->outputDeviceBox->getText(), "Other Out");
    EXPECT_EQ (selector->deviceTypeBox->getText(), "Other");
}

TEST (DeviceSelector, MidiInputsPluggedInOrOutWhileItIsOpenAppearAndVanish)
{
    juce::Array<juce::MidiDeviceInfo> inputs { juce::MidiDeviceInfo ("Keys One", "midi-keys-1") };
    ScopedMidiInputs midi (inputs);
    juce::AudioDeviceManager manager;
    test::useFakeType (manager);

    auto selector = makeSelector (manager);
    // This reference is used across both changes, so the selector has to refresh the same list
    // object rather than make a new one.
    auto& list = *selector->midiInputList;
    EXPECT_EQ (list.itemNames, (juce::StringArray { "Keys One" }));
    EXPECT_EQ (selector->watcher->getThreadName(), "Periph Watcher");

    // Changing the local array is enough to plug a device in, because the scoped override reads
    // this array and not a copy. The array must therefore outlive it.
    inputs.add (juce::MidiDeviceInfo ("Pads", "midi-pads"));
    // The watcher wakes about once a second, so 2500 ms leaves room for two wakes.
    EXPECT_TRUE (pumpUntil ([&] { return list.getNumRows() == 2; }, 2500));
    EXPECT_EQ (list.itemNames, (juce::StringArray { "Keys One", "Pads" }));

    inputs.remove (0);
    EXPECT_TRUE (pumpUntil ([&] { return list.getNumRows() == 1; }, 2500));
    EXPECT_EQ (list.itemNames, (juce::StringArray { "Pads" }));
    EXPECT_EQ (list.devices.getFirst().identifier, "midi-pads");
}

TEST (DeviceSelector, AMidiInputThatCannotBeOpenedStaysUnticked)
{
    const juce::Array<juce::MidiDeviceInfo> inputs { juce::MidiDeviceInfo ("Ghost Keys", "no-such-port") };
    ScopedMidiInputs midi (inputs);
    juce::AudioDeviceManager manager;
    test::useFakeType (manager);

    auto selector = makeSelector (manager);
    selector->midiInputList->toggle (0);
    selector->midiInputList->toggle (5);        // out of range: ignored

    EXPECT_FALSE (manager.isMidiInputDeviceEnabled ("no-such-port"));
}

//==============================================================================
struct CountingOwner : juce::AsyncUpdater
{
    // Runs on the message thread, so a plain int will do. Several triggers before one delivery are
    // merged into a single call.
    void handleAsyncUpdate() override { ++wakeUps; }
    int wakeUps = 0;
};

TEST (DeviceWatcher, WakesItsOwnerEverySecondAndEndsAtOnceWhenStopped)
{
    CountingOwner owner;
    // Declared after its owner, so the thread's object is gone before the owner it signals.
    DeviceWatcher watcher ("Periph Watcher", owner);
    watcher.startThread();

    // Long enough for the wake at about 1000 ms and too short for the one at 2000 ms, so the count
    // is exactly one.
    test::pumpMessages (1300);
    EXPECT_EQ (owner.wakeUps, 1);

    // Well inside its next second's sleep: woken, it ends without finishing it.
    watcher.stop();
    // About 700 ms of the sleep are left at this point; a thread that slept them out would miss
    // the 300 ms limit.
    EXPECT_TRUE (watcher.waitForThreadToExit (300));
}

} // namespace
} // namespace tonequill
