// Opening a user opens the audio device of the set-up the settings file
// keeps, on a real output device: the dummy JACK server that the test command
// starts.

#include <gtest/gtest.h>
#include "../content/UserTestSupport.h"
#include "app/devices/StoredDeviceSetup.h"

namespace tonequill
{
namespace
{

// The settings file and Anna's user file are written before the TopComponent is built, and the
// component is destroyed before the base fixture tears down.
class UserDevicesJack : public test::UserContentTest
{
protected:
    std::unique_ptr<TopComponent> content;
    juce::File anna;

    void SetUp() override
    {
        UserContentTest::SetUp();
        writeSettings();
        anna = writeUser ("Anna.tql", test::userFileText ("username=\"Anna\""));
        content = std::make_unique<TopComponent> (nullptr);
        // Drops a queued asynchronous update, so that its handler cannot run in between and the
        // test's own openUserFile call is what opens the user.
        content->cancelPendingUpdate();
    }

    void TearDown() override
    {
        content.reset();
        UserContentTest::TearDown();
    }

    /** The set-up a user chose in the settings dialog: the JACK server's
        output, its left channel only, which no default start would choose. */
    std::unique_ptr<juce::XmlElement> chosenJackSetUp()
    {
        // A manager of its own makes the choice, so the content's manager has still opened nothing
        // when the test begins.
        juce::AudioDeviceManager chooser;
        chooser.setCurrentAudioDeviceType ("JACK", true);
        chooser.initialise (0, 2, nullptr, false);
        auto setup = chooser.getAudioDeviceSetup();
        // Bit 0 alone gives the mask the value 1, which the test later compares with the active
        // channels. Were useDefaultOutputChannels left true, JUCE would put its default channels
        // in place of this mask.
        setup.outputChannels.clear();
        setup.outputChannels.setBit (0);
        setup.useDefaultOutputChannels = false;
        // The true marks the set-up as the user's choice; createStateXml returns null while a
        // manager has no chosen set-up.
        EXPECT_TRUE (chooser.setAudioDeviceSetup (setup, true).isEmpty());
        auto state = chooser.createStateXml();
        chooser.closeAudioDevice();
        return state;
    }
};

TEST_F (UserDevicesJack, TheStoredSetUpIsOpenedWithTheUser)
{
    auto state = chosenJackSetUp();
    ASSERT_NE (state, nullptr);
    ASSERT_EQ (state->getStringAttribute ("deviceType"), "JACK");
    const auto deviceName = state->getStringAttribute ("audioOutputDeviceName");
    // The settings document takes ownership here and state is null from now on, which is why the
    // device name was copied out first.
    usersMasterXml->addChildElement (state.release());
    ASSERT_TRUE (writeSettingsFile());
    const auto settingsBefore = usersMasterFile.loadFileAsString();

    ASSERT_TRUE (content->openUserFile (anna, true));

    auto* device = content->deviceManager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (content->deviceManager.getCurrentAudioDeviceType(), "JACK");
    EXPECT_EQ (device->getName(), deviceName);
    EXPECT_EQ (device->getActiveOutputChannels().toInteger(), 1) << "the left channel only, as chosen";
    EXPECT_EQ (usersMasterFile.loadFileAsString(), settingsBefore) << "a stored set-up is read, not written";
    content->deviceManager.closeAudioDevice();
}

TEST_F (UserDevicesJack, WithoutAStoredSetUpTheDefaultDeviceOpensAndNoEmptySetUpIsStored)
{
    // This replaces the file alone, not the document in memory. Any other text found there
    // afterwards shows that opening the user wrote the file.
    ASSERT_TRUE (usersMasterFile.replaceWithText ("<users/>"));

    ASSERT_TRUE (content->openUserFile (anna, true));

    EXPECT_NE (content->deviceManager.getCurrentAudioDevice(), nullptr) << "some output device is open";
    const auto settings = readXml (usersMasterFile);
    ASSERT_NE (settings, nullptr);
    EXPECT_NE (usersMasterFile.loadFileAsString(), "<users/>") << "the settings file is written";
    EXPECT_EQ (settings->getChildByName ("DEVICESETUP"), nullptr)
        << "a default start has no chosen state to store";
    content->deviceManager.closeAudioDevice();
}

} // namespace
} // namespace tonequill
