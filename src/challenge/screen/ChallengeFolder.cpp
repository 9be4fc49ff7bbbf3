// Reading the challenge folder's "Index.xml" onto the screen: the panel's
// controls, headings, selectors, wheels and keyboard, the lists of patches in
// their shuffled order, the reset patch and the grading sheet.
// Message thread.

#include "ChallengeComponent.h"

#include <algorithm>
#include "app/settings/OutsideXml.h"
#include "ChallengeIndex.h"

namespace tonequill
{

namespace
{
    using namespace ChallengeIndex;

    constexpr int kLockedToTarget = 2;
    constexpr float kOptionalAttackNotch = 2.0f;          // aAmpEnv's notch that "aAmp2" keeps
    constexpr juce::uint32 kPlainKeyColour = 0xff7f7f7f;  // keys without velocity colouring
    constexpr const char* kCorruptMessage = "The Challenge file is corrupt";

    void showWithCaption (juce::Component& control, juce::Label* caption, bool shown)
    {
        control.setVisible (shown);

        if (caption != nullptr)
            caption->setVisible (shown);
    }

    /** Shows or hides each control and its caption by its lock value, locks
        the hidden ones to the hidden patch and keeps the values for grading. */
    template <typename Control>
    void applyLockValues (const juce::Array<Control*>& controls, const juce::XmlElement& locks,
                          std::array<int, kNumParameters>& unlockValues)
    {
        for (auto* control : controls)
        {
            const auto value = readInteger (locks, control->getName());
            showWithCaption (*control, control->caption, value != 0);
            unlockValues[(size_t) control->parameterIndex] = value;

            if (value == 0)
                control->lockState = kLockedToTarget;
        }
    }

    void refillSelector (SynthComponent& panel, const SelectorRow& row, const juce::XmlElement& locks)
    {
        auto* box = panel.getComboBox (row.parameterIndex);

        if (box == nullptr)
            return;

        if (! isSelectorRefilled (row, locks))
        {
            box->lockState = kLockedToTarget;
            return;
        }

        const auto items = getOfferedItems (row, locks);

        if (auto* pictureBox = dynamic_cast<ComboImageBox*> (box))
        {
            pictureBox->clearItems();

            for (const auto* item : items)
                pictureBox->addItem (panel.getItemPicture (row.parameterIndex, item->id), item->text, item->id);
        }
        else
        {
            box->clear (juce::dontSendNotification);

            for (const auto* item : items)
                box->addItem (item->text, item->id);
        }

        // Asynchronously, so that the panel's own handling sets the parameter.
        box->setSelectedId (row.selectedId, juce::sendNotificationAsync);
    }

    void applyLocks (SynthHostComponent& host, const juce::XmlElement& locks, std::array<int, kNumParameters>& unlockValues)
    {
        auto& panel = *host.panel;
        auto& strip = *host.controller;

        applyLockValues (panel.sliders, locks, unlockValues);

        if (panel.oscMix != nullptr && panel.oscMix->caption != nullptr)
        {
            const auto shown = panel.oscMix->isVisible();

            for (auto* end : { panel.oscMix1Label, panel.oscMix2Label })
                if (end != nullptr)
                    end->setVisible (shown);
        }

        if (! readBoolean (locks, "aAmp2") && panel.aAmpEnv != nullptr)
            panel.aAmpEnv->removeNotchesNear (kOptionalAttackNotch);

        for (auto* heading : panel.headerCaptions)
            heading->setVisible (readInteger (locks, heading->getName()) != 0);

        applyLockValues (panel.comboBoxes, locks, unlockValues);

        for (const auto& row : selectorRows)
            refillSelector (panel, row, locks);

        applyLockValues (panel.toggleButtons, locks, unlockValues);

        const auto modWheel = readInteger (locks, "modWheel") != 0;
        const auto pitchWheel = readInteger (locks, "pitchWheel") != 0;
        strip.mwSlider->setVisible (modWheel);
        strip.mwLabel->setVisible (modWheel);
        strip.pbSlider->setVisible (pitchWheel);
        strip.pbLabel->setVisible (pitchWheel);

        // Plain keys stay plain for every patch loaded later, whatever its
        // velocity destination, so that the keys do not give it away.
        const auto velocityColours = readInteger (locks, "velColor") != 0;
        strip.keyboard->setVelocityColouring (velocityColours);
        host.followsVelocityColouring = velocityColours;

        if (! velocityColours)
            strip.keyboard->setAllKeyColours (juce::Colour (kPlainKeyColour));
    }
}

bool ChallengeComponent::loadChallenge()
{
    auto* panel = synthHost->panel.get();

    if (challengeFolder.isNotEmpty())
        indexRoot = readOutsideXmlFile (juce::File (challengeFolder + "Index.xml")).root;

    const auto* locks = indexRoot != nullptr ? findLockElement (*indexRoot) : nullptr;

    if (locks == nullptr || panel == nullptr || scoreSheet == nullptr)
    {
        failCorruptChallenge();
        return false;
    }

    const auto reading = readLists (*indexRoot, *locks, challengeFolder);

    // The panel takes the lock element even from a folder whose lists fail.
    applyLocks (*synthHost, *locks, scoreSheet->unlockValues);

    if (reading.problem != Problem::none)
    {
        if (reading.problem == Problem::noMidiSequences)
            nextButton->setEnabled (true);

        failCorruptChallenge();
        return false;
    }

    const auto& lists = reading.lists;
    const auto count = lists.presetNames.size();

    presetNames = lists.presetNames;
    randInts.clear();

    for (int i = 0; i < count; ++i)
        randInts.add (i);

    std::shuffle (randInts.begin(), randInts.end(), shuffleRandom);
    progress = {};
    progress.presetCount = count;
    progress.scores.insertMultiple (0, 0.0f, count);

    resetNames = lists.resetNames;

    if (lists.resetFilePath.isNotEmpty())
        synthHost->presetLoader->resetFilePath = lists.resetFilePath;

    if (readBoolean (*indexRoot, "metroOn"))
        metroButton->triggerClick();

    scoreSheet->primaryParameters.addArray (lists.primaryParameters);
    midiNames = lists.midiNames;

    loadMidiSequence (false);
    nextButton->setEnabled (true);
    return true;
}

void ChallengeComponent::failCorruptChallenge()
{
    resetAfterLoad = false;
    owner.abortToHome (kCorruptMessage);
}

} // namespace tonequill
