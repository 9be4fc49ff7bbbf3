#pragma once

// The content component's user tests: the data folders and the home folder in
// a temporary folder, the core course installed, a settings file, user files
// written from a small course, message boxes answered and kept, and the file
// dialogs answered from a script.

#include <deque>
#include <gtest/gtest.h>
#include "ContentTestSupport.h"
#include "ScopedHomeFolder.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/SettingsDocuments.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/dialogs/FileDialogs.h"
#include "users/UserComponent.h"
#include "users/UserWindow.h"

namespace tonequill::test
{

/** The core pack's course: two levels, the second all tasks. */
inline const char* const kCoreCourse = R"(<?xml version="1.0" encoding="UTF-8"?>
<master name="The Groundwork">
  <section name="The Groundwork">
    <level name="A" path="01 A" id="100">
      <lesson name="a1" path="01 a1" type="challenge" ul="true" finished="false" score="0" id="100"/>
      <lesson name="a2" path="02 a2" type="task" ul="false" finished="false" score="0" id="200"/>
      <lesson name="a3" path="03 a3" type="quiz" ul="false" finished="false" score="0" id="300"/>
    </level>
    <level name="B" path="02 B" id="200">
      <lesson name="b1" path="01 b1" type="task" ul="false" finished="false" score="0" id="100"/>
    </level>
  </section>
</master>
)";

/** A user file that is up to date (migration leaves it alone). attributes
    go on the root, lessonContent inside lesson "a1", master is the course
    child's tag. */
inline juce::String userFileText (const juce::String& attributes, const juce::String& lessonContent = {},
                                  const juce::String& master = "master")
{
    juce::String updates;
    for (int k = 0; k < 14; ++k)
        updates << "<update updateID=\"" << k << "\"/>";

    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<props " + attributes + ">\r\n"
           "<" + master + "><section name=\"The Groundwork\"><level name=\"A\" path=\"01 A\">"
           "<lesson name=\"a1\" path=\"01 a1\" ul=\"true\" finished=\"false\">" + lessonContent + "</lesson>"
           "<lesson name=\"a2\" path=\"02 a2\" ul=\"false\" finished=\"false\"/></level></section>"
           "<section name=\"Second\"><level name=\"S\" path=\"01 S\"><lesson name=\"s1\" path=\"01 s1\"/></level></section>"
           "</" + master + ">\r\n<loadedPacks><pack name=\"The Groundwork\"/><pack name=\"Second\"/></loadedPacks>\r\n<updates>" + updates
           + "</updates>\r\n</props>\r\n";
}

/** Puts the core course where new users copy it from. */
inline void installCoreCourse()
{
    const juce::File course (contentFolder + "Challenges/The Groundwork/Master.xml");
    ASSERT_TRUE (course.getParentDirectory().createDirectory());
    ASSERT_TRUE (course.replaceWithText (kCoreCourse));
}

/** The new-user dialog's answer for a ModalScript: the name typed, the
    help-video switch turned off or not, then ENTER. */
inline std::function<void (UserWindow&)> enterNewUser (const juce::String& name, bool helpVideosOff = false)
{
    return [=] (UserWindow& window)
    {
        auto& page = *window.content->page;
        page.emailText->setText (name);
        if (helpVideosOff)
            page.autoHelpButton->triggerClick();
        window.content->enterButton->triggerClick();
    };
}

/** Closes the new-user dialog as its window's close button does. */
inline void closeNewUserDialog (UserWindow& window)
{
    window.closeButtonPressed();
}

class UserContentTest : public ContentTest
{
protected:
    std::unique_ptr<ScopedHomeFolder> home;
    juce::File users;                               // where the test keeps its user files
    juce::Array<MyAlertWindow::Request> boxes;
    std::deque<MyAlertWindow::Answer> answers;      // the answers to give, in turn; then yes
    std::unique_ptr<ScopedAlertResponder> boxResponder;

    juce::Array<FileDialogRequest> fileRequests;
    std::deque<juce::File> fileAnswers;             // the files to choose, in turn; then cancel
    std::unique_ptr<ScopedFileDialogResponder> fileResponder;

    void SetUp() override
    {
        ContentTest::SetUp();
        home = std::make_unique<ScopedHomeFolder> (root.getChildFile ("home"));
        users = root.getChildFile ("Users");
        ASSERT_TRUE (users.createDirectory());

        installCoreCourse();

        boxResponder = std::make_unique<ScopedAlertResponder> ([this] (const MyAlertWindow::Request& request)
        {
            boxes.add (request);
            if (answers.empty())
                return MyAlertWindow::Answer::yes;

            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        });

        fileResponder = std::make_unique<ScopedFileDialogResponder> ([this] (const FileDialogRequest& request)
        {
            fileRequests.add (request);
            if (fileAnswers.empty())
                return juce::File();

            const auto file = fileAnswers.front();
            fileAnswers.pop_front();
            return file;
        });
    }

    void TearDown() override
    {
        fileResponder.reset();
        boxResponder.reset();
        home.reset();
        ContentTest::TearDown();
    }

    /** A settings file as the first run leaves it, with "lastUser" when given. */
    void writeSettings (const juce::String& lastUser = {})
    {
        ASSERT_TRUE (createSettingsFile());
        if (lastUser.isNotEmpty())
            usersMasterXml->setAttribute ("lastUser", lastUser);
        ASSERT_TRUE (writeSettingsFile());
    }

    juce::File writeUser (const juce::String& name, const juce::String& text)
    {
        const auto file = users.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    static std::unique_ptr<juce::XmlElement> readXml (const juce::File& file)
    {
        return readOutsideXmlFile (file).root;
    }

    juce::StringArray boxTitles() const
    {
        juce::StringArray titles;
        for (const auto& box : boxes)
            titles.add (box.title);
        return titles;
    }
};

} // namespace tonequill::test
