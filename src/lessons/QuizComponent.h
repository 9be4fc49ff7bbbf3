#pragma once

// The Quiz screen (module kind 3): a quiz lesson's questions one at a time,
// each with up to four answers a to d. An audio question plays the example
// of its right answer by itself (the play button plays it again); once the
// question is answered each offered answer's letter plays its own example,
// on its own preset (and its own MIDI file when the question has one per
// answer). Every answer is marked at once, green on the right answer and red
// on a wrong choice, with a sound; the questions answered wrong come back
// once after the last one (the retry pass), and the average score becomes
// the quiz's stars on the result panel.
//
// Its work is spread over three files: this class's own (construction, the
// start-up, layout, painting, the buttons, the play-button host,
// destruction), the way through the questions (QuizQuestions.cpp) and the
// examples with their files and the response sounds (QuizExamples.cpp). The
// result panel (QuizFinishComponent) covers the whole screen once the quiz
// ends; the keys of the buttons below it then do nothing.
//
// Start-up: the constructor reads the quiz document and starts the 60 ms
// timer, which waits for the synth host's engine, then goes Home when the
// document is corrupt, or builds the host's panel, gives the buttons their
// keys (a to d, the right arrow for NEXT, Space for PLAY), shows the first
// question and reopens the audio device. The timer then stops for good.
//
// A question whose example file is missing is skipped, after one box, and
// counts as right; whatever met the missing file then does nothing more,
// since the next question is already shown.
//
// Message thread only. The engine reaches the play-button host on the
// message thread too (its playback delivers the end of an example from a
// timer, never from the audio thread), and nothing here takes the message
// manager's lock. The examples' flags (playing, the restart request, the
// metronome switch) are atomics the audio thread reads; the metronome's
// gain is set under its own lock. The response player is an input of the
// content component's mixer for the screen's whole life.

#include <array>
#include <memory>
#include "challenge/screen/ResponsePlayer.h"
#include "engine/playback/PlayButtonHost.h"
#include "synthpanel/SynthHostComponent.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/buttons/PlayButton.h"
#include "ui/screens/Module.h"
#include "LessonShell.h"
#include "QuizFinishComponent.h"
#include "QuizProgress.h"

namespace tonequill
{

class QuizComponent : public Module,
                      public PlayButtonHost,
                      public juce::Button::Listener,
                      public juce::Timer
{
public:
    /** The shell must outlive the screen: the content component, which
        gives the quiz what it gives a lesson's challenge (the device and the
        mixer, the user, the status and guide lines, the leave question and
        the way Home) and, for the result panel, what it gives a lesson (the
        next lesson started, the table of contents, the share page). The
        quiz is the current lesson's. */
    explicit QuizComponent (LessonShell& shell);
    ~QuizComponent() override;

    //==============================================================================
    // Module
    bool isFinished() override;
    bool isReady() override { return ready; }
    void exitToHome() override;

    /** The start-up, once the engine is built. */
    void timerCallback() override;

    /** The letter, play, next and close buttons. */
    void buttonClicked (juce::Button*) override;

    // PlayButtonHost: the play button, and once the question is answered the letter buttons too.
    void setPlaying (bool showPlay) override;
    void setPlayButtonFlag (int playing) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // The way through the questions (QuizQuestions.cpp).

    /** Presents the next question, or ends the quiz when none is left. */
    void nextQuestion();

    /** The user chose the answer of that letter button. */
    void answerQuestion (LetterButton& button);

    /** NEXT (or FINISH), once the question is answered. */
    void goToNextQuestion();

    /** The result panel's retry: from the first question again, every score 0. */
    void restartQuiz();

    //==============================================================================
    // Examples and response sounds (QuizExamples.cpp).

    /** Starts the letter's example on the button, switches to it from
        another that sounds, or stops it when it is the button's own. */
    void toggleExample (PlayButton& button, const juce::String& letter);

    /** The current question's MIDI file for the letter goes to the synth
        host. False when the file is missing: the question was skipped and
        the caller does nothing more. */
    bool loadQuestionMidi (const juce::String& letter);

    /** The preset of the current question's answer named by the letter goes
        to the synth host. False when it is missing or not a preset: the
        question was skipped and the caller does nothing more. */
    bool loadQuestionPreset (const juce::String& letter);

    /** The file becomes the response player's source, at the user's response
        volume; a missing or unreadable one is told. */
    void loadResponseFile (const juce::File& file);

    //==============================================================================
    LessonShell& owner;
    std::unique_ptr<SynthHostComponent> synthHost;      // the examples' engine, playback only
    std::unique_ptr<ResponsePlayer> responsePlayer;
    std::unique_ptr<juce::XmlElement> quizRoot;         // null when the document is corrupt
    juce::XmlElement* currentQuestion = nullptr;        // inside quizRoot
    int currentQuestionIndex = -1;                      // its 0-based place there
    PlayButton* exampleButton = nullptr;                // the button whose example was started last
    juce::File quizFolder;                              // the document's folder
    juce::File presetFile;                              // the example preset loaded last
    juce::String correctAnswer;                         // "answer" of the question, once answered
    juce::String chosenLetter;                          // the letter chosen, when it was wrong
    QuizProgress progress;                              // question count and number, scores, retries
    int firstRowY = 233;                                // y of the first answer row
    bool showCorrect = false, showWrong = false;        // draw the green and red row markers
    bool answered = false;
    bool quizFileOk = true;
    bool ready = false;

    // The pictures, before the buttons that show them.
    juce::Image answerRowImage, correctRowImage, wrongRowImage;     // 574 x 40
    juce::Image nextImage, nextDownImage, finishImage, finishDownImage, closeImage, closeDownImage;

    std::unique_ptr<PlayButton> playButton;
    std::unique_ptr<juce::Label> lessonLabel;
    std::unique_ptr<juce::TextEditor> questionText;
    std::array<std::unique_ptr<LetterButton>, 4> letterButtons;    // "aButton" to "dButton"
    std::array<std::unique_ptr<juce::Label>, 4> answerLabels;      // "aAnswerLabel" to "dAnswerLabel"
    std::unique_ptr<MyImageButton> nextButton, xButton;
    std::unique_ptr<QuizFinishComponent> finishPanel;              // the result, over the whole screen

    static constexpr int kEnginePollMs = 60;
    static constexpr std::array<const char*, 4> kLetters { "a", "b", "c", "d" };

private:
    /** The letter button's own example (after answering). */
    LetterButton* findLetterButton (juce::Button*) const;

    /** The row of a letter: 0 to 3 for "a" to "d", -1 for anything else. */
    static int getRow (const juce::String& letter);

    /** The marks, the response and the example of an answered question go. */
    void clearAnswer();

    /** The example stops, if one plays. */
    void stopExample();

    /** The number of the question shown now, 1 for the first. */
    juce::String getShownQuestionNumber() const;

    /** The box for a missing example file, then the next question: the
        question counts as right unless it was answered already. */
    void skipMissingExample (const juce::String& title);

    void logQuestionEvent();
    void logScoreEvent (int points);
    void endQuiz();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuizComponent)
};

} // namespace tonequill
