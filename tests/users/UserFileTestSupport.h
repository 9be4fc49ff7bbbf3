#pragma once

// A user file in a temporary folder, opened into a profile the way the shell
// opens one: read through the outside-document reader, installed, its
// section and lesson located. Message boxes are answered and counted.

#include <gtest/gtest.h>
#include "ScopedUnprivilegedFileAccess.h"
#include "TemporaryDataFolders.h"
#include "app/settings/OutsideXml.h"
#include "ui/alerts/MyAlertWindow.h"
#include "users/UserProfile.h"

namespace tonequill::test
{

class UserFileTest : public TemporaryDataFolders
{
protected:
    juce::File userFolder;
    juce::File userFile;
    std::unique_ptr<UserProfile> profile;
    juce::Array<MyAlertWindow::Request> boxes;
    std::unique_ptr<ScopedAlertResponder> responder;

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        userFolder = root.getChildFile ("Users");
        ASSERT_TRUE (userFolder.createDirectory());
        userFile = userFolder.getChildFile ("Anna.tql");
        profile = std::make_unique<UserProfile>();
        responder = std::make_unique<ScopedAlertResponder> ([this] (const MyAlertWindow::Request& request)
        {
            boxes.add (request);
            return MyAlertWindow::Answer::yes;
        });
    }

    void TearDown() override
    {
        responder.reset();
        profile.reset();
        TemporaryDataFolders::TearDown();
    }

    /** Writes the text as the user file and opens it. */
    void openUser (const juce::String& text)
    {
        ASSERT_TRUE (userFile.replaceWithText (text));
        reopenUser();
    }

    /** Opens the user file as it is on disk (without migration). */
    void reopenUser()
    {
        auto parsed = readOutsideXmlFile (userFile);
        ASSERT_NE (parsed.root, nullptr) << parsed.refusal;
        ASSERT_TRUE (profile->setUserFile (userFile.getFullPathName()));
        profile->installDocument (std::move (parsed.root));
        profile->locateCurrentSection();
        profile->locateCurrentLesson();
    }

    /** The user file as on disk now, parsed. */
    std::unique_ptr<juce::XmlElement> readBack() const
    {
        return readOutsideXmlFile (userFile).root;
    }

    /** The document as a save writes it. */
    juce::String documentText() const
    {
        return profile->props->toString (juce::XmlElement::TextFormat());
    }

    /** A settings file, as the first run leaves it. */
    void createSettings (const juce::String& lastUser = {})
    {
        ASSERT_TRUE (createSettingsFile());
        if (lastUser.isNotEmpty())
        {
            usersMasterXml->setAttribute ("lastUser", lastUser);
            ASSERT_TRUE (writeSettingsFile());
        }
    }
};

/** The lesson element of that name anywhere in the course, or null. */
inline juce::XmlElement* findLesson (const juce::XmlElement& props, const juce::String& name)
{
    for (auto* master : props.getChildIterator())
        for (auto* section : master->getChildIterator())
            for (auto* level : section->getChildIterator())
                for (auto* lesson : level->getChildIterator())
                    if (lesson->getTagName() == "lesson" && lesson->getStringAttribute ("name") == name)
                        return lesson;

    return nullptr;
}

/** The level element of that name anywhere in the course, or null. */
inline juce::XmlElement* findLevelNamed (const juce::XmlElement& props, const juce::String& name)
{
    for (auto* master : props.getChildIterator())
        for (auto* section : master->getChildIterator())
            for (auto* level : section->getChildIterator())
                if (level->getTagName() == "level" && level->getStringAttribute ("name") == name)
                    return level;

    return nullptr;
}

} // namespace tonequill::test
