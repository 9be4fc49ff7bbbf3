// The start without users: a first run makes the settings file, opens the
// device settings in their first-setup form and then the standalone synth; a
// later start opens the stored devices and the synth. Every start ends with
// the main window shown, whatever the devices.

#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "app/settings/ProgramValues.h"
#include "app/window/MainWindow.h"
#include "synthpanel/StandaloneComponent.h"

using namespace tonequill;

namespace
{
    using test::BoxRecorder;
    using test::DeviceDialogRecorder;

    class StartUpTest : public test::ContentTest
    {
    protected:
        void SetUp() override
        {
            ContentTest::SetUp();
            installWoodblock();
        }

        static bool standaloneShown (TopComponent& content)
        {
            return content.moduleType == standaloneModule && content.currentModule != nullptr
                && content.currentModule->isVisible();
        }
    };
}

TEST_F (StartUpTest, AFirstRunSetsUpTheDevicesThenOpensTheSynthInTheShownWindow)
{
    BoxRecorder boxes;
    MainWindow window;
    auto& content = window.getContent();
    DeviceDialogRecorder dialog;
    dialog.attach (content);
    giveAudioOutput (content);
    bool windowHiddenDuringTheDialog = false;
    dialog.whileOpen = [&] { windowHiddenDuringTheDialog = ! window.isVisible(); };

    ASSERT_TRUE (pumpUntil ([&] { return window.isVisible() && standaloneShown (content); }));

    EXPECT_EQ (dialog.openings, juce::Array<bool> ({ true }));
    EXPECT_TRUE (windowHiddenDuringTheDialog);
    ASSERT_NE (usersMasterXml, nullptr);
    const auto written = juce::parseXML (usersMasterFile);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getTagName(), "users");
    EXPECT_EQ (content.statusText, "Synth Loaded");
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

TEST_F (StartUpTest, ALaterStartOpensTheStoredDevicesAndTheSynthWithoutAsking)
{
    // As the settings dialog stored them at the first run.
    ASSERT_TRUE (createSettingsFile());
    usersMasterXml->addChildElement (juce::parseXML ("<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Second Out\"/>").release());
    ASSERT_TRUE (writeSettingsFile());
    releaseSettingsDocuments();

    BoxRecorder boxes;
    MainWindow window;
    auto& content = window.getContent();
    DeviceDialogRecorder dialog;
    dialog.attach (content);
    test::useFakeType (content.deviceManager, { { "First Out", 2 }, { "Second Out", 2 } });

    ASSERT_TRUE (pumpUntil ([&] { return window.isVisible() && standaloneShown (content); }));
    EXPECT_TRUE (dialog.openings.isEmpty());
    EXPECT_EQ (content.deviceManager.getAudioDeviceSetup().outputDeviceName, "Second Out");
    EXPECT_TRUE (boxes.asked.empty()) << boxes.titles().joinIntoString (", ");
}

TEST_F (StartUpTest, WithNoOutputAtAllTheUserIsToldOnceAndTheWindowStillAppears)
{
    BoxRecorder boxes;
    MainWindow window;
    auto& content = window.getContent();
    DeviceDialogRecorder dialog;
    dialog.attach (content);
    test::useFakeType (content.deviceManager, {});

    ASSERT_TRUE (pumpUntil ([&] { return window.isVisible() && ! moduleLoading; }));
    pumpFor (500);

    // The first-setup dialog, then the synth's refusal with the dialog once more.
    EXPECT_EQ (dialog.openings, juce::Array<bool> ({ true, false }));
    EXPECT_EQ (boxes.titles(), juce::StringArray ({ "You have no audio output device selected!" }));
    EXPECT_EQ (content.moduleType, homeModule);
    EXPECT_EQ (content.currentModule, nullptr) << "Home has no screen of its own yet";
}

TEST_F (StartUpTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheStartGoesOn)
{
    // A file where the settings folder should be: the folder cannot be made.
    ASSERT_TRUE (usersMasterFile.getParentDirectory().getParentDirectory().createDirectory());
    ASSERT_TRUE (usersMasterFile.getParentDirectory().replaceWithText ("in the way"));

    BoxRecorder boxes;
    MainWindow window;
    auto& content = window.getContent();
    DeviceDialogRecorder dialog;
    dialog.attach (content);
    giveAudioOutput (content);

    ASSERT_TRUE (pumpUntil ([&] { return window.isVisible() && standaloneShown (content); }));
    ASSERT_EQ (boxes.asked.size(), 1u);
    EXPECT_EQ (boxes.asked[0].title, "Your settings cannot be saved");
    EXPECT_TRUE (boxes.asked[0].message.contains (usersMasterFile.getFullPathName()));
    EXPECT_NE (usersMasterXml, nullptr) << "the settings stay in memory for this run";
    EXPECT_EQ (dialog.openings, juce::Array<bool> ({ true }));
}
