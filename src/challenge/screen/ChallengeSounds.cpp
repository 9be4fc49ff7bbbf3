// The response sounds after a grade and at the end, and the example
// sequence of each hidden patch. Message thread; the response player is
// rendered by the audio device's thread through the content component's mixer.

#include "ChallengeComponent.h"

#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "ui/alerts/MyAlertWindow.h"
#include "users/UserAttributes.h"
#include "ChallengeRules.h"

namespace tonequill
{

void ChallengeComponent::playResponse (int stars)
{
    const auto path = audioFolder + getResponseFileName (stars);
    loadResponseFile (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

    // A new response always starts from its beginning.
    responsePlayer->playFromStart();
}

void ChallengeComponent::loadResponseFile (const juce::File& file)
{
    const auto gain = (float) readResponseVolume (owner.getUserProfile().props.get());

    // A file that no format reads plays nothing, and says nothing.
    if (responsePlayer->loadFile (file, gain) == ResponsePlayer::Loaded::missing)
        MyAlertWindow missing (0, TRANS ("The audio response file is missing"), "close",
                               TRANS ("Please contact ") + supportEmailAddress, nullptr, "stay");
}

//==============================================================================
void ChallengeComponent::loadMidiSequence (bool forceFirstPass)
{
    auto* engine = synthHost->engine.get();
    const auto patchNumber = getStepPatchNumber (progress, forceFirstPass);

    // Retrying with nothing left to retry: the example stays as it is.
    if (engine == nullptr || patchNumber < 0)
        return;

    const auto name = getNameOfPatch (midiNames, randInts, patchNumber);
    const auto path = challengeFolder + "Midi" + pathSeparator + name + ".mid";
    const auto file = name.isNotEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    auto missing = true;

    if (file != juce::File() && file.existsAsFile())
    {
        juce::MidiFile sequence;
        const auto stream = file.createInputStream();

        if (stream != nullptr && sequence.readFrom (*stream) && sequence.getNumTracks() > 0)
        {
            sequence.convertTimestampTicksToSeconds();
            synthHost->loadMidiSequence (sequence);
            engine->playbackAllowed = true;
            return;
        }

        missing = false;
    }

    // A file that is missing, or damaged beyond reading, leaves this patch
    // without an example; the challenge goes on.
    if (! moduleSwitching)
    {
        const auto patch = getNameOfPatch (presetNames, randInts, patchNumber);
        const auto title = TRANS ("Uh Oh! The MIDI for patch ") + patch
                         + (missing ? TRANS (" is missing") : TRANS (" is damaged"));
        MyAlertWindow box (0, title, "close",
                           TRANS ("Playback will be disabled for this Patch. Please contact ") + supportEmailAddress + ".",
                           nullptr, "stay");
    }

    engine->playbackAllowed = false;
}

} // namespace tonequill
