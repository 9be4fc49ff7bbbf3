#pragma once

// The content component's tests on the demo course as the build makes it:
// its content folder copied into the temporary data folders, a user at a
// lesson of "The Groundwork", the course screens' films on FakeVideoBackend,
// and a wait for the screen the module switch builds.

#include "ContentTestSupport.h"
#include "lessons/MyVideoComponent.h"
#include "lessons/video/FakeVideoBackend.h"
#include "users/ContentPaths.h"

namespace tonequill::test
{

class DemoCourseTest : public ContentTest
{
protected:
    MyVideoComponent::ScopedBackendMaker fakeFilms { [] { return std::make_unique<FakeVideoBackend>(); } };

    void SetUp() override
    {
        ContentTest::SetUp();
        const juce::File builtContent (TONEQUILL_BUILT_CONTENT "/Tonequill");
        ASSERT_TRUE (builtContent.copyDirectoryTo (juce::File (contentFolder)));
    }

    /** A user at that lesson of the demo course, its tree as the pack's master
        file has it, without help videos that start by themselves. */
    void giveDemoCourse (TopComponent& content, const juce::String& level, const juce::String& lesson)
    {
        auto props = juce::parseXML ("<props username=\"Ann\" currentSection=\"The Groundwork\" currentLevel=\""
                                     + level + "\" currentLesson=\"" + lesson + "\"/>");
        props->addChildElement (juce::parseXML (juce::File (getPackMasterFile ("The Groundwork"))).release());

        auto& user = *content.userProfile;
        user.userFile = root.getChildFile ("Ann.tql");
        user.installDocument (std::move (props));
        user.autoLaunchHelpVids = false;
        user.locateCurrentSection();
        user.locateCurrentLesson();
    }

    static juce::XmlElement* findLesson (const juce::String& name)
    {
        for (auto* level : currentSectionXml->getChildIterator())
            for (auto* lesson : level->getChildIterator())
                if (lesson->getStringAttribute ("name") == name)
                    return lesson;

        return nullptr;
    }

    static juce::String lessonAttribute (const juce::String& lesson, const juce::String& attribute)
    {
        auto* element = findLesson (lesson);
        return element != nullptr ? element->getStringAttribute (attribute) : "(no lesson)";
    }

    /** The screen the switch under way shows, once it is ready. */
    template <typename Screen>
    static Screen* waitForScreen (TopComponent& content)
    {
        pumpUntil ([&] { return ! moduleLoading; });
        return dynamic_cast<Screen*> (content.currentModule.get());
    }
};

} // namespace tonequill::test
