/*
 * Builds the quiz screen, reads its questions and takes it from loading to the result panel. The
 * constructor reads the quiz document and starts a timer; timerCallback waits for the examples'
 * engine, then adds the keys and shows the first question, or goes Home if the document is bad.
 * Clicks and keys meet in buttonClicked. The answered flag is shared: it lets NEXT work and makes
 * the letter buttons follow the play state. paint takes its bars from the label texts and its
 * marks from showCorrect and showWrong, so a change to any of these needs a repaint.
 */
#include "QuizComponent.h"

#include "QuizDocument.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/text/DisplayUpperCase.h"
#include "users/ContentPaths.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    const juce::Colour kQuizTextColour { 0xffd8d8d8 };

    const juce::Rectangle<int> kLessonLabelBounds { 42, 4, 376, 28 };
    const juce::Rectangle<int> kQuestionBounds { 26, 90, 600, 92 };
    const juce::Rectangle<int> kPlayBounds { 271, 185, 105, 44 };
    const juce::Rectangle<int> kNextBounds { 283, 510, 85, 44 };
    const juce::Rectangle<int> kCloseBounds { 5, 2, 30, 31 };

    // The answers' rows, a to d: the letter buttons, their labels and the
    // rows' bars, each bar firstRowY + its offset down.
    constexpr std::array<int, 4> kLetterButtonY { 239, 287, 337, 383 };
    constexpr std::array<int, 4> kAnswerLabelY { 241, 287, 337, 383 };
    // Even steps of 48, unlike the button and label positions above: the bar of row c lies 96
    // below firstRowY.
    constexpr std::array<int, 4> kRowOffsets { 0, 48, 96, 144 };
    constexpr int kAnswerLabelX = 60, kAnswerLabelWidth = 572, kAnswerLabelHeight = 26;
    constexpr int kRowX = 56;

    constexpr float kLessonFontHeight = 14.0f;
    constexpr float kQuestionFontHeight = 22.0f;
    constexpr float kAnswerFontHeight = 16.0f;

    const juce::String kLeaveQuestion ("Are you sure you want to exit the current quiz?");
}

//==============================================================================
QuizComponent::QuizComponent (LessonShell& shell)
    : owner (shell),
      answerRowImage (EmbeddedPictures::get ("quizAnswerRow")),
      correctRowImage (EmbeddedPictures::get ("quizCorrectRow")),
      wrongRowImage (EmbeddedPictures::get ("quizWrongRow")),
      nextImage (EmbeddedPictures::get ("quizNext")),
      nextDownImage (EmbeddedPictures::get ("quizNextDown")),
      finishImage (EmbeddedPictures::get ("quizFinish")),
      finishDownImage (EmbeddedPictures::get ("quizFinishDown")),
      closeImage (EmbeddedPictures::get ("quizClose")),
      closeDownImage (EmbeddedPictures::get ("quizCloseDown"))
{
    setName ("QuizComponent");

    playButton = std::make_unique<PlayButton> ("playButton", true);
    addAndMakeVisible (*playButton);

    // The profile may have no props; the lesson label is then empty.
    const auto* props = owner.getUserProfile().props.get();
    lessonLabel = std::make_unique<juce::Label> ("lessonLabel",
        toDisplayUpperCase (props != nullptr ? props->getStringAttribute ("currentLesson") : juce::String()));
    lessonLabel->setFont (juce::Font ("Arial", kLessonFontHeight, juce::Font::plain));
    lessonLabel->setJustificationType (juce::Justification::centredLeft);
    lessonLabel->setEditable (false, false, false);
    lessonLabel->setColour (juce::Label::textColourId, kQuizTextColour);
    addAndMakeVisible (*lessonLabel);

    // A display only: it takes no keyboard focus, so that the answers' keys
    // never move a caret in it.
    questionText = std::make_unique<juce::TextEditor> ("questionText");
    questionText->setReadOnly (true);
    questionText->setMultiLine (true, true);
    questionText->setCaretVisible (false);
    questionText->setWantsKeyboardFocus (false);
    questionText->setMouseClickGrabsKeyboardFocus (false);
    // Font and text colour are set while the editor is empty, because TextEditor applies them to
    // text inserted later and not to text already there.
    questionText->setFont (juce::Font ("Arial", kQuestionFontHeight, juce::Font::plain));
    questionText->setColour (juce::TextEditor::textColourId, kQuizTextColour);

    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                           juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        questionText->setColour (id, juce::Colours::transparentBlack);

    addAndMakeVisible (*questionText);

    for (size_t i = 0; i < kLetters.size(); ++i)
    {
        letterButtons[i] = std::make_unique<LetterButton> (juce::String (kLetters[i]) + "Button", kLetters[i]);
        addAndMakeVisible (*letterButtons[i]);
        letterButtons[i]->addListener (this);
    }

    for (size_t i = 0; i < kLetters.size(); ++i)
    {
        auto& label = answerLabels[i];
        label = std::make_unique<juce::Label> (juce::String (kLetters[i]) + "AnswerLabel", juce::String());
        label->setFont (juce::Font ("Arial", kAnswerFontHeight, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        addAndMakeVisible (*label);
    }

    nextButton = std::make_unique<MyImageButton> ("nextButton");
    showButtonPictures (*nextButton, nextImage, nextDownImage);
    addChildComponent (*nextButton);

    xButton = std::make_unique<MyImageButton> ("xButton");
    showButtonPictures (*xButton, closeImage, closeDownImage);
    xButton->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*xButton);

    // Added after the labels and buttons, so it lies in front of them when it is shown.
    finishPanel = std::make_unique<QuizFinishComponent> (owner, *this);
    addChildComponent (*finishPanel);

    for (auto* button : std::initializer_list<juce::Button*> { playButton.get(), nextButton.get(), xButton.get() })
        button->addListener (this);

    responsePlayer = std::make_unique<ResponsePlayer> (owner.getSynthHostOwner());
    playButton->setVisible (false);

    const auto indexPath = getChallengeIndexFile (owner.getUserProfile());
    // The test guards the juce::File constructor, which asserts on a relative path in debug
    // builds; such a path becomes an empty File.
    const auto indexFile = juce::File::isAbsolutePath (indexPath) ? juce::File (indexPath) : juce::File();
    auto document = readQuizDocument (indexFile);
    quizFolder = indexFile.getParentDirectory();
    // A bad document is just remembered here and dealt with in timerCallback. Validity and
    // question count are both read before root is moved out of the document.
    quizFileOk = document.isValid();
    progress = makeQuizProgress (document.getQuestionCount());
    quizRoot = std::move (document.root);

    // Never given bounds, so that nothing of it shows: it only plays. It takes
    // no input either: disabled, none of its controls (the keyboard's scroll
    // buttons among them) can take the keyboard focus, where the keyboard's
    // note keys would swallow the answers' letters.
    synthHost = std::make_unique<SynthHostComponent> (owner.getSynthHostOwner(), true);
    synthHost->controller->keyboard->setWantsKeyboardFocus (false);
    synthHost->setEnabled (false);
    // From here on the engine can report its play state to the buttons, which have all been made
    // by now.
    synthHost->playButtonHost = this;
    addAndMakeVisible (*synthHost);

    // The screen has no size yet, so the fixed bounds take effect but the result panel's are
    // empty; it gets its real size when the screen is sized and this runs again.
    resized();
    startTimer (kEnginePollMs);
}

QuizComponent::~QuizComponent()
{
    stopTimer();

    // The engine must not reach the buttons while they go.
    synthHost->playButtonHost = nullptr;

    // The engine can still be null if the screen goes before loading is done. The call is a toggle
    // and would start a stopped engine, hence the test of playing.
    if (auto* engine = synthHost->engine.get(); engine != nullptr && engine->playing.load())
        engine->togglePlayback (false, false);

    // The player stops and leaves the mixer as it goes, before anything else
    // of the screen; the synth host goes last.
    responsePlayer.reset();
}

//==============================================================================
bool QuizComponent::isFinished()
{
    // The visible panel itself marks the end of the quiz; there is no separate flag to keep in
    // step with it.
    return finishPanel->isVisible();
}

void QuizComponent::exitToHome()
{
    finishPanel->exitToHome();
}

void QuizComponent::timerCallback()
{
    // Polling leaves the message thread free while the engine loads. The acquire order keeps the
    // reads of the engine below from moving ahead of this test.
    if (! synthHost->loaded.load (std::memory_order_acquire))
        return;

    // Stopped before either outcome, so the abort or the setup below happens once.
    stopTimer();

    if (! quizFileOk)
    {
        owner.abortToHome ("The quiz file is corrupt");
        // Nothing below runs for a bad document: no keys are added and no first question is asked
        // for.
        return;
    }

    synthHost->createSynthPanel();

    // The keys are added after loading, so that none of them can answer or play before the first
    // question is set up.
    for (size_t i = 0; i < kLetters.size(); ++i)
        letterButtons[i]->addShortcut (juce::KeyPress (kLetters[i][0]));

    nextButton->addShortcut (juce::KeyPress (juce::KeyPress::rightKey));
    playButton->addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));

    nextQuestion();
    // Set after nextQuestion, so the first question is in place by the time the screen counts as
    // ready.
    ready = true;

    owner.setGuideText (TRANS ("Choose the correct answer."));

    // The device is opened afresh now that the examples' engine is in the mixer.
    auto& devices = owner.getSynthHostOwner().getDeviceManager();

    // Without an open device there is nothing to reopen, and a user who runs without sound does
    // not get a device started here.
    if (devices.getCurrentAudioDevice() != nullptr)
    {
        devices.closeAudioDevice();
        devices.restartLastAudioDevice();
    }
}

//==============================================================================
void QuizComponent::buttonClicked (juce::Button* button)
{
    // The result panel covers the screen; the keys of the letters, NEXT and
    // PLAY, which would still reach their buttons below it, do nothing.
    if (finishPanel->isVisible() && button != xButton.get())
        return;

    if (auto* letter = findLetterButton (button))
    {
        // Passed on even when the question is already answered: from then on the letter buttons
        // also carry the play state (see setPlaying), so their clicks still matter.
        answerQuestion (*letter);
        return;
    }

    if (button == nextButton.get())
    {
        // The right arrow is a shortcut for NEXT; without this test a press could skip a question
        // that has no answer yet.
        if (answered)
            goToNextQuestion();

        return;
    }

    if (button == playButton.get())
    {
        // The first test covers the time before a question is set, the second a question without
        // an example to play.
        if (currentQuestion != nullptr && isAudioQuestion (*currentQuestion))
            toggleExample (*playButton, currentQuestion->getStringAttribute ("answer"));

        return;
    }

    // Leaving deletes the screen: the last thing done here.
    if (button == xButton.get())
        owner.confirmLeaveModule (kLeaveQuestion, true, true);
}

LetterButton* QuizComponent::findLetterButton (juce::Button* button) const
{
    for (const auto& letter : letterButtons)
        if (letter.get() == button)
            return letter.get();

    // NEXT, PLAY and the close button end here, and buttonClicked then compares them one by one.
    return nullptr;
}

//==============================================================================
void QuizComponent::setPlaying (bool showPlay)
{
    playButton->setPlaying (showPlay);

    // Until the question is answered the letters are left alone, so an example started with PLAY
    // changes the play button and no letter.
    if (answered)
        for (auto& letter : letterButtons)
            letter->setPlaying (showPlay);
}

void QuizComponent::setPlayButtonFlag (int playing)
{
    // Any value other than 0 counts as playing. This sets the flag alone and leaves what the
    // buttons show to setPlaying.
    playButton->playButtonFlag = playing != 0;

    if (answered)
        for (auto& letter : letterButtons)
            letter->playButtonFlag = playing != 0;
}

//==============================================================================
int QuizComponent::getRow (const juce::String& letter)
{
    // The comparison is exact and counts case: "c" gives row 2, while "C" or an empty string gives
    // -1.
    for (size_t i = 0; i < kLetters.size(); ++i)
        if (letter == kLetters[i])
            return (int) i;

    return -1;
}

void QuizComponent::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < kLetters.size(); ++i)
        if (answerLabels[i]->getText().isNotEmpty())
            g.drawImageAt (answerRowImage, kRowX, firstRowY + kRowOffsets[i]);

    // A mark on a letter outside a to d lands on the top edge.
    const auto rowY = [this] (const juce::String& letter) {
        // For "b" the row is 1, which gives firstRowY + 48. The test for -1 must come before the
        // cast, which would turn it into a huge index.
        const auto row = getRow (letter);
        return row >= 0 ? firstRowY + kRowOffsets[(size_t) row] : 0;
    };

    // The marks are drawn after the bars and so lie over them. Both can show at once, one on the
    // right answer's row and one on the chosen row.
    if (showCorrect)
        g.drawImageAt (correctRowImage, kRowX, rowY (correctAnswer));

    if (showWrong)
        g.drawImageAt (wrongRowImage, kRowX, rowY (chosenLetter));
}

void QuizComponent::resized()
{
    lessonLabel->setBounds (kLessonLabelBounds);
    questionText->setBounds (kQuestionBounds);

    for (size_t i = 0; i < kLetters.size(); ++i)
    {
        // Just the y is passed, so the x and the size are up to the button and its picture.
        letterButtons[i]->setBoundsFromImage (kLetterButtonY[i]);
        answerLabels[i]->setBounds (kAnswerLabelX, kAnswerLabelY[i], kAnswerLabelWidth, kAnswerLabelHeight);
    }

    playButton->setBounds (kPlayBounds);
    nextButton->setBounds (kNextBounds);
    xButton->setBounds (kCloseBounds);
    // The one part that follows the screen's size; the bounds above are fixed.
    finishPanel->setBounds (getLocalBounds());
}

} // namespace tonequill
