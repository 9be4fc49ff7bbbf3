// Starting with users on a real output device (the dummy JACK server), with
// the real new-user and device dialogs answered as a user answers them: a
// first run in empty folders, a start whose last user is damaged, and
// File > Load User from the menu.

#include <gtest/gtest.h>
#include "../content/UserTestSupport.h"
#include "../devices/SettingsDialogDriver.h"
#include "../../ui/UiTestHelpers.h"
#include "ModalScript.h"
#include "app/window/MainWindow.h"
#include "lessons/SidebarComponent.h"
#include "synthpanel/PresetFolders.h"
#include "synthpanel/StandaloneComponent.h"

using namespace tonequill;
using namespace tonequill::test;

namespace
{

// A test first writes its files and queues its dialog answers, then calls startProgram and pumps
// messages until started() holds. The order matters because the dialogs come up while the messages
// are pumped, and an answer queued later would come too late.
class UserStartJack : public UserContentTest
{
protected:
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        UserContentTest::SetUp();
        installWoodblock();
        ASSERT_TRUE (juce::File (TONEQUILL_BUILT_CONTENT).getChildFile ("Vireon/Presets")
                         .copyDirectoryTo (juce::File (getFactoryPresetFolder())));
    }

    void TearDown() override
    {
        // Closing the device ends the audio callbacks while the content they play from still
        // exists. The null check covers a test that failed before startProgram made the window.
        if (window != nullptr)
            window->getContent().deviceManager.closeAudioDevice();

        window.reset();
        UserContentTest::TearDown();
    }

    // Builds the window and picks the device type before any message is pumped, so the start,
    // which goes on in the message loop, opens its device on JACK. The window member is also set
    // by then, which the dialog steps rely on when they ask whether it is visible. The false keeps
    // the type from counting as a choice of the user.
    TopComponent& startProgram()
    {
        window = std::make_unique<MainWindow>();
        auto& content = window->getContent();
        content.deviceManager.setCurrentAudioDeviceType ("JACK", false);
        return content;
    }

    /** The start has run its course: the user's Home, greeting them, in the shown window. */
    bool started() const
    {
        // The conditions are tested from left to right and stop at the first false one, so
        // currentModule is checked for null before it is used and the profile is read last. The
        // status text must match in full, for example "Hey Anna", so a loading message in the
        // label does not count as started.
        const auto& content = window->getContent();
        return window->isVisible() && content.moduleType == homeModule && ! moduleLoading
            && content.currentModule != nullptr && content.currentModule->isVisible()
            && content.statusLabel->getText() == "Hey " + content.userProfile->username;
    }

    /** The name typed into the new-user dialog's field as the keyboard does,
        then Return; the help videos, which have tests of their own, are off. */
    static void typeNameAndReturn (UserWindow& dialog, const juce::String& name)
    {
        dialog.content->page->autoHelpButton->setToggle (false);
        auto& field = *dialog.content->page->emailText;
        field.grabKeyboardFocus();
        // Key code 0 with the character as text makes the field insert that character. The presses
        // go in at the window's peer, which passes them to the focused component, so the field
        // must have grabbed the focus before the loop.
        for (auto character : name)
            dialog.getPeer()->handleKeyPress (juce::KeyPress (0, {}, character));
        dialog.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    }
};

TEST_F (UserStartJack, AFirstRunGoesFromTheDialogThroughTheSaveAndDeviceDialogsToTheShownWindow)
{
    const auto file = ScopedHomeFolder::documents().getChildFile ("Tonequill/Anna.tql");
    // The single answer for the save dialog. The checks below expect exactly one file request, and
    // that it already proposed this same path.
    fileAnswers = { file };
    juce::Image dialogLook;

    // The steps run in the order given, each when a dialog of its type is up, and each has to
    // close its dialog or the start would not go on. They are set up before startProgram, and
    // isDone() at the end shows that both were used.
    ModalScript script;
    script.then<UserWindow> ([&] (UserWindow& dialog)
          {
              EXPECT_FALSE (window->isVisible());
              EXPECT_FALSE (window->getCommandEnables().menusEnabled);
              // The picture is taken while the dialog exists and saved after the start, when the
              // dialog has gone.
              dialogLook = dialog.content->createComponentSnapshot (dialog.content->getLocalBounds());
              typeNameAndReturn (dialog, "Anna");
          })
          .then<AudioPrefsWindow> ([&] (AudioPrefsWindow& devices)
          {
              EXPECT_FALSE (window->isVisible()) << "the window waits for the devices";
              pressClose (devices);
          });

    auto& content = startProgram();
    ASSERT_TRUE (pumpUntil ([&] { return started(); })) << script.remaining();
    saveScreenshot (dialogLook, "first-run-new-user-dialog");
    saveScreenshot (render (content), "first-run-started");

    EXPECT_TRUE (script.isDone());
    EXPECT_TRUE (boxes.isEmpty()) << boxTitles().joinIntoString (", ");
    ASSERT_EQ (fileRequests.size(), 1);
    EXPECT_EQ (fileRequests[0].start, file);
    EXPECT_EQ (content.userProfile->username, "Anna");
    EXPECT_EQ (content.deviceManager.getCurrentAudioDeviceType(), "JACK");

    const auto settings = readXml (usersMasterFile);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("lastUser"), file.getFullPathName());
}

TEST_F (UserStartJack, ADamagedLastUserKeepsTheWindowHiddenUntilANewUserIsMade)
{
    // The props element is never closed, so the file is not well-formed XML. The same text is
    // compared at the end, to show that the damaged file is left as it was.
    const auto anna = writeUser ("Anna.tql", "<props username=\"Anna\">");
    writeSettings (anna.getFullPathName());
    releaseSettingsDocuments();

    // "load" in the box; the open dialog cancelled; not quitting; then "new".
    answers = { MyAlertWindow::Answer::no, MyAlertWindow::Answer::no, MyAlertWindow::Answer::no };
    // The empty entry is the cancelled open dialog; the second is where Ben is saved. They are
    // used in this order.
    fileAnswers = { {}, users.getChildFile ("Ben.tql") };
    juce::Array<bool> shownDuringBoxes;
    // The old responder has to go first. A plain assignment would construct the new one while the
    // old one still stood and destroy the old one afterwards, so the two scopes would not nest.
    boxResponder.reset();
    boxResponder = std::make_unique<ScopedAlertResponder> ([&] (const MyAlertWindow::Request& request)
    {
        boxes.add (request);
        // Visibility is noted at the moment each box is asked, because the window is already shown
        // when the checks below run.
        shownDuringBoxes.add (window->isVisible());
        // front() needs an entry, so one answer must be queued for each box: three boxes, three
        // answers.
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    });

    ModalScript script;
    script.then<UserWindow> ([&] (UserWindow& dialog) { typeNameAndReturn (dialog, "Ben"); })
          .then<AudioPrefsWindow> ([] (AudioPrefsWindow& devices) { pressEscape (devices); });

    auto& content = startProgram();
    ASSERT_TRUE (pumpUntil ([&] { return started(); })) << script.remaining();

    EXPECT_EQ (boxTitles(), juce::StringArray ({ "Anna.tql's props are corrupt or missing", "Tonequill needs a user",
                                                 "Tonequill needs a user" }));
    EXPECT_EQ (shownDuringBoxes, juce::Array<bool> ({ false, false, false }));
    EXPECT_TRUE (script.isDone());
    EXPECT_EQ (content.userProfile->username, "Ben");
    EXPECT_EQ (anna.loadFileAsString(), "<props username=\"Anna\">");
}

TEST_F (UserStartJack, FileLoadUserFromTheMenuSwitchesUsersOnHome)
{
    // Only Anna's file asks for the sidebar, so the checks on it after the start depend on her
    // settings having been read.
    const auto anna = writeUser ("Anna.tql", userFileText ("username=\"Anna\" sidebarIsVisible=\"true\""));
    const auto ben = writeUser ("Ben.tql", userFileText ("username=\"Ben\""));
    writeSettings (anna.getFullPathName());
    releaseSettingsDocuments();

    auto& content = startProgram();
    ASSERT_TRUE (pumpUntil ([&] { return started(); }));
    ASSERT_EQ (content.userProfile->username, "Anna");
    ASSERT_NE (content.sidebar, nullptr);
    EXPECT_TRUE (content.sidebar->isVisible()) << "the last user's table of contents beside Home";
    EXPECT_EQ (content.currentModule->getX(), 335);
    saveScreenshot (render (content), "last-user-started");

    // Options > Launch Standalone Synth leaves Home without a question.
    ASSERT_TRUE (window->getCommandManager().invokeDirectly (CommandIDs::launchStandaloneSynth, false));
    ASSERT_TRUE (pumpUntil ([&] { return content.moduleType == standaloneModule && ! moduleLoading; }));
    EXPECT_NE (dynamic_cast<StandaloneComponent*> (content.currentModule.get()), nullptr);
    // No box has been asked up to here, so the single box counted after the next command comes
    // from that command.
    EXPECT_TRUE (boxes.isEmpty()) << boxTitles().joinIntoString (", ");

    // Leaving the synth asks first; then the open dialog.
    fileAnswers = { ben };
    // The false makes invokeDirectly run the command before it returns. The box, the file request
    // and the new profile can therefore be checked at once, while Home arrives later and has to be
    // pumped for.
    ASSERT_TRUE (window->getCommandManager().invokeDirectly (CommandIDs::loadUser, false));

    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0].title, "Are you sure you want to change Users?");
    ASSERT_EQ (fileRequests.size(), 1);
    EXPECT_EQ (fileRequests[0].title, "Choose a User to load");
    EXPECT_EQ (content.userProfile->username, "Ben");
    EXPECT_TRUE (pumpUntil ([&] { return content.statusText == "Hey Ben"; })) << "Home, after the pack's Loading";
    EXPECT_EQ (content.moduleType, homeModule);
    EXPECT_TRUE (window->isVisible());

    const auto settings = readXml (usersMasterFile);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("lastUser"), ben.getFullPathName());
    // The folder is kept apart from the user: lastUser holds the full path of Ben.tql,
    // lastLoadDirectory the folder it lies in.
    EXPECT_EQ (settings->getStringAttribute ("lastLoadDirectory"), users.getFullPathName());
}

} // namespace
