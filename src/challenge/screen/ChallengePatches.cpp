// The hidden patches: loading the patch of a step under the opaque cover,
// switching the panel between the hidden patch and the user's own, and
// silencing the synth between steps. Message thread.

#include "ChallengeComponent.h"

#include "app/settings/ProgramValues.h"
#include "app/settings/UsageEvents.h"
#include "synthpanel/PresetDocument.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ChallengeRules.h"
#include "VoiceSilence.h"

namespace tonequill
{

namespace
{
    // Both periods are in milliseconds. The last constant is the value of showingTarget and of
    // showPatch's argument for the hidden patch; 0 stands for the user's own.
    constexpr int kAutoPlayPeriodMilliseconds = 100;
    constexpr int kNextPeriodMilliseconds = 100;
    constexpr int kShowsHiddenPatch = 1;
}

// Both covers go up before anything else changes, so the hidden settings are not seen while they
// load. A file that is absent or does not parse ends in skipPatch, which starts the next-step
// timer; only a full load reaches the auto-play timer at the end.
void ChallengeComponent::loadPatch (bool tryAgain)
{
    // The opaque cover is a child of the veil and shows only while its parent does, so both are
    // switched on.
    hiddenPatchCover->setVisible (true);
    hiddenPatchCover->fullyHiddenCover.setVisible (true);

    owner.setStatusText (getPatchStatusText (progress, tryAgain), juce::dontSendNotification);

    const auto patchNumber = getStepPatchNumber (progress, tryAgain);
    const auto patchName = getNameOfPatch (presetNames, randInts, patchNumber);
    const auto patchPath = challengeFolder + "Presets" + pathSeparator + patchName;
    currentPatchFile = juce::File::isAbsolutePath (patchPath) ? juce::File (patchPath) : juce::File();

    // Patch number -1, from a retry pass with nothing left, gives an empty name here and is
    // skipped as missing.
    if (patchName.isEmpty() || ! currentPatchFile.existsAsFile())
    {
        skipPatch (false);
        return;
    }

    // The same reading as the preset loader's, so that a patch that passes
    // here is one the loader takes: a hardened parse and the root exactly
    // "Tonequill".
    if (readPresetFile (currentPatchFile) == nullptr)
    {
        skipPatch (true);
        return;
    }

    const auto resetName = getNameOfPatch (resetNames, randInts, patchNumber);

    // An empty reset name leaves the loader's path as it was.
    if (resetName.isNotEmpty())
        synthHost->presetLoader->resetFilePath = challengeFolder + "Presets" + pathSeparator + resetName;

    loadMidiSequence (tryAgain);

    // showPatch returns at once for the side already showing, so going to 0 first makes the later
    // call with 1 do its full switch. False leaves the covers as they were set above.
    showPatch (0, false);
    synthHost->resetSynth (false);
    showPatch (1, false);

    synthHost->panel->showingTarget = kShowsHiddenPatch;
    synthHost->presetLoader->loadTargetPatchFile (currentPatchFile.getFullPathName());

    auto parameters = getLessonEventParameters (owner.getUserProfile());
    parameters.set ("patch", getFileNameOfPath (currentPatchFile.getFullPathName()));
    parameters.set ("currentPreset", juce::String (progress.presetIndex + 1));
    parameters.set ("totalPresets", juce::String (progress.presetCount));
    parameters.set ("retrying", tryAgain ? "true" : "false");
    logUsageEvent ("patchStart", parameters);

    startTimer (kAutoPlayTimer, kAutoPlayPeriodMilliseconds);
}

// Needs currentPatchFile as loadPatch set it, for the name in the title.
void ChallengeComponent::skipPatch (bool corrupt)
{
    const auto name = getFileNameOfPath (currentPatchFile.getFullPathName());
    const auto title = TRANS ("Uh Oh! Patch ") + name + (corrupt ? TRANS (" is corrupt") : TRANS (" is missing"));
    MyAlertWindow skipped (0, title, "close",
                           TRANS ("Sorry, but we'll have to skip to the next one. Please contact ")
                               + supportEmailAddress + ".",
                           nullptr, "stay");

    // One star, never retried, in either pass: the patch leaves the retry
    // list, and the retry pass is due when this ends the first pass with
    // patches still to retry.
    recordPatchStars (progress, 1);

    // Read after the stars are recorded, as that can change the pass. With four patches, index 2
    // gives 3 < 4 and "Loading"; index 3 gives 4 < 4, so "Finishing" unless the retry pass is on.
    const auto moreToCome = progress.presetIndex + 1 < progress.presetCount || progress.isRetrying;
    owner.setStatusText (moreToCome ? TRANS ("Loading") : TRANS ("Finishing"), juce::dontSendNotification);

    // Going on from a timer lets loadPatch return first, so a run of bad patches does not nest
    // calls.
    startTimer (kNextTimer, kNextPeriodMilliseconds);
}

// Switches in a fixed order: silence the old sound, clear the effects, apply the other patch, then
// restart the example if it was playing.
void ChallengeComponent::showPatch (int which, bool updateCover)
{
    auto* panel = synthHost->panel.get();
    auto* engine = synthHost->engine.get();

    if (panel == nullptr || engine == nullptr || panel->showingTarget == which)
        return;

    // Channel 0 means all channels to JUCE's keyboard state.
    synthHost->keyboardState.allNotesOff (0);

    // Remembered now because stopping here and restarting below are the same toggle; without it
    // the second call could start an example that was not playing.
    const auto wasPlaying = playButton->playButtonFlag;

    if (wasPlaying)
        engine->togglePlayback (true, true);
    else
        engine->allSoundOff();

    // The flag turns to 1 before the patch is applied, but returns to 0 only on the last line, so
    // code reached from applyPatch reads 1 in both directions.
    if (which == kShowsHiddenPatch)
        panel->showingTarget = kShowsHiddenPatch;

    // All sound off has released every voice under the synth's lock; the
    // short wait only lets their 700-sample fade finish on a running device.
    waitForSilentVoices (*engine->getSynth(), owner.getSynthHostOwner().getDeviceManager());

    // Delay and reverb tails outlive the voices; uncleared, the old patch would ring on into the
    // new one.
    auto& effects = engine->getSynth()->getEffects();
    effects.requestDelayClear();
    effects.requestReverbReset();

    auto patch = panel->targetValues;

    if (which != kShowsHiddenPatch)
    {
        // userValues goes in first and getUserPatch then writes over it, so any entry it leaves
        // alone keeps its stored value.
        patch = panel->userValues;
        panel->getUserPatch (patch.data());
    }

    synthHost->presetLoader->applyPatch (patch);

    for (auto* slider : panel->sliders)
    {
        // Sliders with a non-zero lockState keep their editable flag and restore value. The others
        // take the restore value after applyPatch, so it belongs to the patch now showing.
        if (slider->lockState.load() == 0)
        {
            slider->editable = which != kShowsHiddenPatch;
            slider->restoreValue = (float) slider->getValue();
        }
    }

    if (wasPlaying)
    {
        engine->allNotesOffRequest = true;
        engine->togglePlayback (true, true);
    }

    if (updateCover && hiddenPatchCover != nullptr)
    {
        if (which == kShowsHiddenPatch)
        {
            // With submitState 2 only the translucent veil stays up, and the hidden patch's
            // controls can be seen through it.
            hiddenPatchCover->fullyHiddenCover.setVisible (submitState != 2);
            hiddenPatchCover->setVisible (true);
        }
        else
        {
            hiddenPatchCover->setVisible (false);
        }
    }

    for (auto* slider : panel->sliders)
    {
        // A bubble left open would tell a value of the hidden patch.
        slider->hideBubble();
        slider->showsValueBubble = which != kShowsHiddenPatch;
    }

    showPatchButtons (which);

    if (which != kShowsHiddenPatch)
        panel->showingTarget = 0;
}

void ChallengeComponent::showPatchButtons (int which)
{
    const auto hidden = which == kShowsHiddenPatch;

    resetButton->setEnabled (! hidden);
    // A hint needs both the user's own patch on the panel and submitState 1.
    hintButton->setEnabled (! hidden && submitState == 1);

    showButtonPictures (*hiddenPatchButton, hidden ? pictures.hiddenPatchOn : pictures.hiddenPatchOff,
                        hidden ? pictures.hiddenPatchOnPressed : pictures.hiddenPatchOffPressed);
    showButtonPictures (*myPatchButton, hidden ? pictures.myPatchOff : pictures.myPatchOn,
                        hidden ? pictures.myPatchOffPressed : pictures.myPatchOnPressed);
}

// Unlike showPatch, this neither waits for the voices to fade nor toggles playback, and it leaves
// the panel's patch alone.
void ChallengeComponent::stopSound()
{
    auto* engine = synthHost->engine.get();

    if (engine == nullptr || engine->getSynth() == nullptr)
        return;

    engine->allSoundOff();
    engine->getSynth()->getEffects().requestDelayClear();
    engine->getSynth()->getEffects().requestReverbReset();
}

} // namespace tonequill
