#pragma once

// The challenge flow in tests: a challenge of a few patches in which only
// the cutoff and the resonance are free, a user file on disk whose current
// lesson holds the saved progress, the screen inside a recording Lesson
// screen, the usage events recorded, and the flow driven headless: buttons
// clicked synchronously and each step's timer ticked by hand.
//
// Stars are steered by what is submitted. Against a hidden cutoff of 0.5 and
// resonance of 0.3: the hidden values give 3 stars, a resonance of 0.6 gives
// 2, one of 0.9 gives 1, and a wide-open cutoff with full resonance gives 0.

#include "ChallengeTestSupport.h"
#include "app/settings/UsageEvents.h"
#include "challenge/screen/SavedProgress.h"

namespace tonequill::test
{

struct Submission
{
    float cutoff, res;
    int stars;
};

constexpr float kHiddenCutoff = 0.5f, kHiddenRes = 0.3f;

constexpr Submission kThreeStars { kHiddenCutoff, kHiddenRes, 3 };
constexpr Submission kTwoStars { kHiddenCutoff, 0.6f, 2 };
constexpr Submission kOneStar { kHiddenCutoff, 0.9f, 1 };
constexpr Submission kNoStar { 0.96f, 1.0f, 0 };

class FlowTest : public ChallengeTest
{
public:
    RecordingLessonHost lesson;
    std::unique_ptr<ScopedUsageEventRecorder> events;
    juce::File userFile;

    void SetUp() override
    {
        ChallengeTest::SetUp();
        events = std::make_unique<ScopedUsageEventRecorder>();

        userFile = root.getChildFile ("Ann.tql");
        giveUser ("<props currentLesson=\"Test Lesson\"><master><section name=\"The Groundwork\">"
                  "<level name=\"Level\" path=\"Level\"><lesson name=\"Test Lesson\" path=\"Lesson\" type=\"challenge\"/>"
                  "</level></section></master></props>");
        lessonInProgress = true;
    }

    void TearDown() override
    {
        if (screen != nullptr)
            lesson.removeChildComponent (screen.get());

        ChallengeTest::TearDown();
        currentLessonXml = nullptr;
        lessonInProgress = false;
        events.reset();
    }

    void giveUser (const juce::String& propsText)
    {
        shell.profile.props = juce::parseXML (propsText);
        shell.profile.userFile = userFile;
        currentLessonXml = shell.profile.props->getChildByName ("master")->getChildElement (0)
                               ->getChildElement (0)->getChildElement (0);
        ASSERT_TRUE (shell.profile.save());
    }

    /** A challenge of that many patches "P1", "P2", ..., each at the hidden values above. */
    void writeChallenge (int patches, const juce::String& rootAttributes = {}, const juce::String& extraLocks = {})
    {
        juce::String names;
        auto hidden = plainPatch();
        hidden[Param::cutoff] = kHiddenCutoff;
        hidden[Param::res] = kHiddenRes;

        for (int i = 0; i < patches; ++i)
        {
            const auto name = "P" + juce::String (i + 1);
            names << " p" << i << "=\"" << name << "\"";
            writeHiddenPatch (name, hidden);
            writeMidi (name, 120.0);
        }

        writeIndex ("<challenge sameNames=\"1\" " + rootAttributes + "><locks cutoff=\"1\" res=\"1\" filterLabel=\"1\" "
                    + extraLocks + "/><presets" + names + "/></challenge>");
    }

    /** The screen shown inside the recording Lesson screen, playing the
        patches in file order unless a seed for the shuffle is given. */
    void makeFlowScreen (int patches, const juce::String& rootAttributes = {}, const juce::String& extraLocks = {},
                         unsigned int shuffleSeed = 0)
    {
        writeChallenge (patches, rootAttributes, extraLocks);
        ASSERT_TRUE (makeScreen (shuffleSeed));
        lesson.addAndMakeVisible (*screen);

        if (shuffleSeed == 0)
            playInFileOrder();

        boxes.clear();
        events->clear();
    }

    //==============================================================================
    void click (juce::Button& button) { screen->buttonClicked (&button); }

    /** Ticks a step's timer until it has acted: the ninth tick. */
    void runStep (int timerID)
    {
        ASSERT_TRUE (screen->isTimerRunning (timerID)) << "timer " << timerID;

        for (int tick = 0; tick < 9; ++tick)
            screen->timerCallback (timerID);

        EXPECT_FALSE (screen->isTimerRunning (timerID));
    }

    /** START or NEXT with its step run. */
    void next (int timerID)
    {
        click (*screen->nextButton);
        runStep (timerID);
    }

    /** The user's patch on the panel, with these values. */
    void program (const Submission& values)
    {
        if (panel().showingTarget == 1)
            click (*screen->myPatchButton);

        panel().getSlider (Param::cutoff)->setValue (values.cutoff, juce::sendNotificationSync);
        panel().getSlider (Param::res)->setValue (values.res, juce::sendNotificationSync);
    }

    /** The values programmed, SUBMIT and the grading. */
    void submit (const Submission& values)
    {
        program (values);
        click (*screen->nextButton);
        runStep (ChallengeComponent::kCheckTimer);
    }

    //==============================================================================
    /** The progress element in the user file as it is on disk, or null. */
    std::unique_ptr<juce::XmlElement> savedProgress() const
    {
        auto props = juce::parseXML (userFile);

        if (props == nullptr)
            return nullptr;

        auto* lessonElement = props->getChildByName ("master")->getChildElement (0)->getChildElement (0)->getChildElement (0);
        auto* progress = findProgressElement (lessonElement);
        return progress != nullptr ? std::make_unique<juce::XmlElement> (*progress) : nullptr;
    }

    /** Puts a progress element into the current lesson and saves, as a visit that was left would have. */
    void saveProgressText (const juce::String& text)
    {
        currentLessonXml->addChildElement (juce::parseXML (text).release());
        ASSERT_TRUE (shell.profile.save());
    }

    bool showsNextPictures (const juce::Image& picture) const
    {
        return screen->nextButton->getNormalImage() == picture;
    }

    juce::StringArray eventNames() const { return events->getNames(); }

    /** The last event of that name, or an empty one. */
    UsageEvent lastEvent (const juce::String& name) const
    {
        const auto all = events->getEvents();

        for (auto event = all.rbegin(); event != all.rend(); ++event)
            if (event->name == name)
                return *event;

        return {};
    }
};

} // namespace tonequill::test
