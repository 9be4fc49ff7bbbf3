/*
 * Checks how a saved audio setup is found in the settings XML, written back to it and used to open
 * a device at start. The tests parse short XML texts and pass the root to functions that read it
 * or change it in place, then compare the child tags or the name of the device that was opened.
 * Fake device types are added before the manager is initialised, so the outcome does not depend on
 * the machine's sound cards. A setup that names no output device is treated like a missing one,
 * and that is what lets the start fall back to the default device.
 */
#include <gtest/gtest.h>
#include "FakeAudioDevices.h"
#include "app/devices/StoredDeviceSetup.h"
#include "app/settings/OutsideXml.h"

namespace tonequill
{
namespace
{

std::unique_ptr<juce::XmlElement> settings (const char* text)
{
    // The parse result is a temporary, so its root is moved out and belongs to the caller.
    return parseOutsideXml (text).root;
}

juce::StringArray childTags (const juce::XmlElement& root)
{
    // Lists direct children only, in document order, so comparing the result checks an element's
    // place as well as its presence.
    juce::StringArray tags;
    for (auto* child : root.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}

TEST (StoredDeviceSetup, OneThatNamesNoOutputDeviceCountsAsAbsent)
{
    struct Case { const char* settingsText; bool found; };
    const Case cases[] {
        { "<users/>", false },
        { "<users><DEVICESETUP/></users>", false },
        { "<users><DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"\" audioDeviceRate=\"44100\"/></users>", false },
        { "<users><devicesetup audioOutputDeviceName=\"Out\"/></users>", false },        // another tag
        { "<users><DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\"/></users>", true },
        { "<users><DEVICESETUP audioDeviceName=\"Card\"/></users>", true },               // one name for both directions
    };

    for (const auto& c : cases)
    {
        const auto root = settings (c.settingsText);
        EXPECT_EQ (findStoredDeviceSetup (*root) != nullptr, c.found) << c.settingsText;
    }
}

TEST (StoredDeviceSetup, TheChosenStateTakesTheOldOnesPlaceAndNothingEmptyIsStored)
{
    juce::AudioDeviceManager manager;
    test::useFakeType (manager);
    ASSERT_TRUE (initialiseDeviceManager (manager, nullptr));

    // Opened by default, nothing chosen: nothing to store.
    auto root = settings ("<users><first/><second/></users>");
    EXPECT_FALSE (storeDeviceSetup (*root, manager));
    EXPECT_EQ (childTags (*root), (juce::StringArray { "first", "second" }));

    // Starting from the current setup changes the device name alone and leaves the other values as
    // they were opened.
    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = "Eight Out";
    // The second argument marks the setup as the user's choice. Only then does the manager keep a
    // state that can be stored; an empty string returned means success.
    ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());

    EXPECT_TRUE (storeDeviceSetup (*root, manager));
    EXPECT_EQ (childTags (*root), (juce::StringArray { "first", "second", "DEVICESETUP" }));

    root = settings ("<users><first/><DEVICESETUP/><second/></users>");
    EXPECT_TRUE (storeDeviceSetup (*root, manager));
    // Storing twice shows that the second call replaces the element written by the first instead
    // of adding another.
    EXPECT_TRUE (storeDeviceSetup (*root, manager));
    EXPECT_EQ (childTags (*root), (juce::StringArray { "first", "DEVICESETUP", "second" }));
    // Child indices start at 0, so 1 is the element between "first" and "second".
    EXPECT_EQ (root->getChildElement (1)->getStringAttribute ("audioOutputDeviceName"), "Eight Out");
}

TEST (StoredDeviceSetup, InitialisingFallsBackToTheDefaultDeviceUnlessTheStoredOneOpens)
{
    // "Eight Out" is not the default, so that row proves the stored name was used. "Unplugged
    // Card" is missing from the offered names, while "Broken Out" is offered but fails on opening:
    // two different routes to the same fallback.
    struct Case { const char* settingsText; const char* opened; };
    const Case cases[] {
        { "<users/>", "Stereo Out" },
        { "<users><DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Eight Out\"/></users>", "Eight Out" },
        { "<users><DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Unplugged Card\"/></users>", "Stereo Out" },
        { "<users><DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Broken Out\"/></users>", "Stereo Out" },
        // Stored after "<< none >>" or before any device was open: without
        // the fallback the program would stay silent on a working card.
        { "<users><DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"\" audioInputDeviceName=\"\"/></users>", "Stereo Out" },
    };

    for (const auto& c : cases)
    {
        // A new manager per row, so a device opened for the previous row cannot pass for this
        // one's.
        juce::AudioDeviceManager manager;
        test::useFakeType (manager);
        const auto root = settings (c.settingsText);

        // True means that some device is open, so the fallback rows expect it too.
        EXPECT_TRUE (initialiseDeviceManager (manager, root.get())) << c.settingsText;
        ASSERT_NE (manager.getCurrentAudioDevice(), nullptr) << c.settingsText;
        EXPECT_EQ (manager.getCurrentAudioDevice()->getName(), c.opened) << c.settingsText;
    }
}

TEST (StoredDeviceSetup, WithoutAnyDeviceTheProgramGoesOnSilently)
{
    juce::AudioDeviceManager manager;
    // The empty braces replace the default argument, so the type exists but offers no devices.
    // Neither the stored name nor the fallback can then open anything.
    test::useFakeType (manager, {});
    const auto root = settings ("<users><DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Stereo Out\"/></users>");

    EXPECT_FALSE (initialiseDeviceManager (manager, root.get()));
    EXPECT_FALSE (initialiseDeviceManager (manager, nullptr));
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
}

} // namespace
} // namespace tonequill
