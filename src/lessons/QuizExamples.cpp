// The examples of an audio question (the play button's, then each answer's
// once the question is answered), their MIDI and preset files, the skip of
// a question whose file is missing, and the response sounds. Message thread;
// the engine's flags are atomics its audio thread reads.

#include "QuizComponent.h"

#include "QuizDocument.h"
#include "app/settings/ProgramValues.h"
#include "ui/alerts/MyAlertWindow.h"
#include "users/UserAttributes.h"
#include "users/UserProfile.h"

namespace tonequill
{

namespace
{
    /** The quiz's responses play at 5/6 of the user's response volume. */
    constexpr float kResponseGainFactor = 0.833333f;
}

//==============================================================================
void QuizComponent::toggleExample (PlayButton& button, const juce::String& letter)
{
    auto* engine = synthHost->engine.get();

    if (engine == nullptr || currentQuestion == nullptr)
        return;

    const auto ownMidi = currentQuestion->getBoolAttribute ("addLetterToMidiPath");

    if (engine->playing.load())
    {
        if (exampleButton == &button)
        {
            stopExample();
            return;
        }

        if (exampleButton != nullptr)
            exampleButton->setPlaying (true);

        if (! loadQuestionPreset (letter) || (ownMidi && ! loadQuestionMidi (letter)))
            return;

        // The host stops an example that plays when it takes a new sequence:
        // the switch goes on with the new one.
        if (! engine->playing.load())
            engine->togglePlayback (false, false);
    }
    else
    {
        if (! loadQuestionPreset (letter) || (ownMidi && ! loadQuestionMidi (letter)))
            return;

        engine->togglePlayback (false, false);
    }

    // The next audio block silences every note and plays the example from its start.
    engine->restartRequest = true;
    exampleButton = &button;
    button.setPlaying (false);
}

void QuizComponent::stopExample()
{
    auto* engine = synthHost->engine.get();
    auto* button = std::exchange (exampleButton, nullptr);

    if (button != nullptr)
        button->setPlaying (true);

    if (engine == nullptr || ! engine->playing.load())
        return;

    engine->togglePlayback (false, false);

    if (auto* synth = engine->getSynth())
    {
        synth->getEffects().requestDelayClear();
        synth->getEffects().requestReverbReset();
    }
}

//==============================================================================
bool QuizComponent::loadQuestionMidi (const juce::String& letter)
{
    const auto file = getQuestionMidiFile (quizFolder, *currentQuestion, letter);

    if (! file.existsAsFile())
    {
        skipMissingExample (TRANS ("MIDI file for question #") + getShownQuestionNumber() + TRANS (" is missing"));
        return false;
    }

    juce::MidiFile midi;
    juce::FileInputStream stream (file);

    if (stream.openedOk() && midi.readFrom (stream) && midi.getNumTracks() > 0)
    {
        midi.convertTimestampTicksToSeconds();
    }
    else
    {
        // A file that is not MIDI gives an example of nothing, never the
        // one before it.
        midi.clear();
        midi.addTrack (juce::MidiMessageSequence());
    }

    synthHost->loadMidiSequence (midi);
    return true;
}

bool QuizComponent::loadQuestionPreset (const juce::String& letter)
{
    presetFile = getQuestionPresetFile (quizFolder, *currentQuestion, letter);

    // The loader tells of a file that is not a preset itself, before the skip.
    if (presetFile.existsAsFile() && synthHost->presetLoader->loadPresetFile (presetFile.getFullPathName()))
        return true;

    skipMissingExample (TRANS ("One of the presets for question #") + getShownQuestionNumber()
                        + TRANS (" is corrupt or missing"));
    return false;
}

juce::String QuizComponent::getShownQuestionNumber() const
{
    // In the retry pass the retried question's own number, as the status line
    // shows it: the count of questions presented would name one the quiz does
    // not have.
    return juce::String (currentQuestionIndex + 1);
}

void QuizComponent::skipMissingExample (const juce::String& title)
{
    MyAlertWindow box (0, title, "close",
                       TRANS ("We'll have to skip to the next question. ")
                           + juce::translate ("Please contact " + supportEmailAddress + "."),
                       nullptr, "stay");

    // An answer given keeps its score; a question not yet answered counts as right.
    if (! answered)
        skipQuestion (progress);

    clearAnswer();
    nextQuestion();
}

//==============================================================================
void QuizComponent::loadResponseFile (const juce::File& file)
{
    const auto volume = (float) readResponseVolume (owner.getUserProfile().props.get());

    if (responsePlayer->loadFile (file, volume * kResponseGainFactor) != ResponsePlayer::Loaded::yes)
        MyAlertWindow box (0, "The audio response file is missing", "close",
                           "Please contact " + supportEmailAddress + ".", nullptr, "stay");
}

} // namespace tonequill
