#pragma once

// The Quiz screen in tests: the Challenge screen's recording shell (a device
// manager and a mixer of its own, the status and guide lines, the leave
// question and the aborts recorded) inside the lessons' shell (the lessons
// started and the table of contents' refreshes counted), a user whose current lesson is the quiz
// "Level/Lesson/" of the core pack, the quiz document, presets and MIDI
// files the test writes there, the program's own response sounds, message
// boxes answered and recorded and the usage events recorded. The engine is
// the synth host's own, with no device: nothing renders unless a test pulls
// a block, so its flags (playing, the restart request, the metronome) stay
// as the screen leaves them.
//
// The standard quiz has three questions:
//   1 audio, one MIDI file "Midi" (100 bpm), answers Dark (right), Bright, Half Open
//   2 text only, answers One, Two (right), Three
//   3 audio, a MIDI file per answer "Midi <letter>3" (125, 120, 150 bpm) and
//     presets with ".xml": Saw, Square/Pulse, Sine (right)
// Each preset has a cutoff of its own, which tells the test which one is on.

#include "../../challenge/screen/ChallengeTestSupport.h"
#include "../screens/RecordingLessonShell.h"
#include "app/settings/UsageEvents.h"
#include "lessons/QuizComponent.h"

namespace tonequill::test
{

const juce::File kBuiltAudio (TONEQUILL_CONTENT_DIR "/Tonequill/Audio");

const juce::String kStandardQuiz (
    "<question type=\"audio\" question=\"Which cutoff?\" a=\"Dark\" b=\"Bright\" c=\"Half Open\" answer=\"a\"/>"
    "<question question=\"Which number?\" a=\"One\" b=\"Two\" c=\"Three\" answer=\"b\"/>"
    "<question type=\"audio\" addLetterToMidiPath=\"true\" mSuffix=\"3\" pSuffix=\".xml\" question=\"Which wave?\""
    " a=\"Saw\" b=\"Square/Pulse\" c=\"Sine\" answer=\"c\"/>");

/** The presets of the standard quiz, by file name, with their cutoffs. */
const std::pair<const char*, float> kStandardPresets[] {
    { "Dark", 0.2f }, { "Bright", 0.9f }, { "Half Open", 0.5f },
    { "Saw.xml", 0.3f }, { "Square Pulse.xml", 0.4f }, { "Sine.xml", 0.6f },
};

const std::pair<const char*, double> kStandardMidi[] {
    { "Midi", 100.0 }, { "Midi a3", 125.0 }, { "Midi b3", 120.0 }, { "Midi c3", 150.0 },
};

class QuizTest : public ChallengeTest
{
public:
    RecordingLessonShell lessonShell { shell };
    std::unique_ptr<QuizComponent> quiz;
    std::unique_ptr<ScopedUsageEventRecorder> events;

    void SetUp() override
    {
        ChallengeTest::SetUp();
        events = std::make_unique<ScopedUsageEventRecorder>();

        const juce::File audio (audioFolder);
        ASSERT_TRUE (audio.createDirectory());

        for (const auto* name : { "Correct.aif", "Incorrect.mp3", "Response0Stars.mp3", "Response1Star.mp3",
                                  "Response2Stars.mp3", "Response3Stars.mp3" })
            ASSERT_TRUE (kBuiltAudio.getChildFile (name).copyFileTo (audio.getChildFile (name))) << name;

        shell.profile.props = juce::parseXML (
            "<props currentLesson=\"Bright or Dark?\"><master><section name=\"The Groundwork\">"
            "<level name=\"Level\" path=\"Level\"><lesson name=\"Bright or Dark?\" path=\"Lesson\" type=\"quiz\"/>"
            "</level></section></master></props>");
        shell.profile.userFile = root.getChildFile ("Ann.tql");
        currentLessonXml = shell.profile.props->getChildByName ("master")->getChildElement (0)
                               ->getChildElement (0)->getChildElement (0);
        lessonInProgress = true;
    }

    void TearDown() override
    {
        quiz.reset();
        ChallengeTest::TearDown();
        currentLessonXml = nullptr;
        lessonInProgress = false;
        events.reset();
    }

    //==============================================================================
    void writeQuiz (const juce::String& questions) { writeIndex ("<quiz>" + questions + "</quiz>"); }

    void writePreset (const juce::String& name, float cutoff)
    {
        auto patch = plainPatch();
        patch[Param::cutoff] = cutoff;
        writeHiddenPatch (name, patch);
    }

    void writeStandardQuiz()
    {
        writeQuiz (kStandardQuiz);

        for (const auto& [name, cutoff] : kStandardPresets)
            writePreset (name, cutoff);

        for (const auto& [name, tempo] : kStandardMidi)
            writeMidi (name, tempo);
    }

    /** Builds the screen and waits for its start-up; true once it is ready. */
    bool makeQuiz()
    {
        quiz = std::make_unique<QuizComponent> (lessonShell);

        for (int tries = 0; tries < 250 && ! quiz->ready && shell.aborts.isEmpty(); ++tries)
            pump (20);

        pump (20);   // the example's posted click
        return quiz->ready;
    }

    //==============================================================================
    LetterButton& letterButton (char letter) { return *quiz->letterButtons[(size_t) (letter - 'a')]; }

    void answer (char letter) { quiz->buttonClicked (&letterButton (letter)); }

    /** NEXT, and the next question's example started as its posted click starts it. */
    void next()
    {
        quiz->buttonClicked (quiz->nextButton.get());
        pump (20);
    }

    SynthAudioSource& engine() { return *quiz->synthHost->engine; }

    /** The screen at the size the content component gives it, over the
        module background's dark grey. */
    juce::Image renderScreen()
    {
        quiz->setSize (652, 561);
        juce::Image image (juce::Image::ARGB, quiz->getWidth(), quiz->getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff2b2d31));
        quiz->paintEntireComponent (g, true);
        return image;
    }

    float panelCutoff() { return (float) quiz->synthHost->panel->getSlider (Param::cutoff)->getValue(); }

    bool showsFinish() const { return quiz->nextButton->getNormalImage() == quiz->finishImage; }

    juce::int64 loadedResponseLength() const
    {
        const auto* reader = quiz->responsePlayer->getReaderSource();
        return reader != nullptr ? reader->getTotalLength() : -1;
    }

    static juce::int64 lengthOf (const char* name)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (audioFolder + name)));
        return reader != nullptr ? reader->lengthInSamples : -2;
    }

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
