// The synth panel's lesson locks and match marks: green or red against the
// target patch while match feedback is on, the hint's red marks on the
// user's wrong values, and the user's patch as grading reads it.
// Message thread.

#include "SynthComponent.h"

#include "MatchRules.h"

namespace tonequill
{

namespace
{
    constexpr int kMatched = 1;
    constexpr int kDiffers = 2;             // also the look of a hinted value
    constexpr int kLockedToTarget = 2;      // lockState of a control fixed at the target value
    constexpr float kMarkerTolerance = 0.001f;
    constexpr int kTargetPatch = 1;         // ScoreSheet::isParameterRelevant's "which"

    // A marker of 0.5 is near 0.5004 but not 0.502. Exact comparison would miss a value that
    // differs only by float rounding.
    bool hasMarkerNear (const juce::Array<float>& markers, float value)
    {
        for (const auto marker : markers)
            if (std::abs (marker - value) < kMarkerTolerance)
                return true;

        return false;
    }

    void setCaptionEnabled (juce::Label* caption, bool enabled)
    {
        if (caption != nullptr)
            caption->setEnabled (enabled);
    }
}

// Puts a green or red result on whichever kind of control the parameter has. A control with a
// nonzero lock state keeps its look, unless it is a toggle in a radio group, which the last step
// colours in any case.
void SynthComponent::setMatchState (int parameterIndex, bool matched)
{
    const auto state = matched ? kMatched : kDiffers;

    if (auto* slider = getSlider (parameterIndex))
    {
        if (slider->lockState.load() == 0)
            slider->matchState = state;
    }
    else if (auto* box = getComboBox (parameterIndex))
    {
        if (box->lockState.load() == 0)
            box->matchState = state;
    }
    else if (auto* toggle = getToggle (parameterIndex))
    {
        if (toggle->lockState.load() == 0)
            toggle->setImageVariant (state);
    }

    // A radio group is judged as a whole: its partners show the same result,
    // locked or not.
    if (auto* toggle = getToggle (parameterIndex))
        for (auto* group : { &voiceModeButtons, &lfoModeButtons })
            if (group->contains (toggle))
                for (auto* partner : *group)
                    partner->setImageVariant (state);

    // For sliders and boxes only a field was set above, so the panel has to be redrawn for the new
    // colour to show.
    repaint();
}

// With feedback on, the target decides between green and red. With it off, green is not used: the
// slider turns red only on a value that a hint marked earlier. With a marker at 0.3, moving to
// 0.35 clears the red and returning to 0.3 brings it back.
void SynthComponent::checkSliderMatch (FixedSlider* slider, int parameterIndex, float value)
{
    if (matchFeedback)
    {
        setMatchState (parameterIndex, sliderMatchesTarget (parameterIndex, value, slider->getValue(),
                                                            slider->smallestStep, targetValues));
        return;
    }

    slider->matchState = hasMarkerNear (slider->markers, value) ? kDiffers : 0;
    slider->repaint();
}

void SynthComponent::checkComboMatch (int parameterIndex, float value)
{
    if (matchFeedback)
    {
        setMatchState (parameterIndex, comboMatchesTarget (parameterIndex, value, targetValues));
        return;
    }

    if (auto* box = getComboBox (parameterIndex))
    {
        // Markers hold item ids as floats. Going through int gives the same whole number that
        // markMismatchedControls stored, so the exact search finds it.
        box->matchState = box->markers.contains ((float) (int) value) ? kDiffers : 0;
        box->repaint();
    }
}

void SynthComponent::checkButtonMatch (int parameterIndex, float value)
{
    if (matchFeedback)
    {
        setMatchState (parameterIndex, toggleMatchesTarget (parameterIndex, value, targetValues));
        return;
    }

    // A markedValue of -1 stands for no mark and equals neither 0 nor 1, so an unmarked toggle
    // gets the plain image.
    if (auto* toggle = getToggle (parameterIndex))
        toggle->setImageVariant (toggle->markedValue == (int) value ? kDiffers : 0);
}

// Removes the colours but not the hint's markers, so a marked wrong value turns red again when the
// user comes back to it. To forget a hint altogether, clearHintMarks is needed as well.
void SynthComponent::clearMatchHighlights()
{
    for (auto* slider : sliders)
        slider->matchState = 0;

    for (auto* box : comboBoxes)
        box->matchState = 0;

    for (auto* toggle : toggleButtons)
        toggle->setImageVariant (0);

    repaint();
}

// Gives the hint: each control that is off target and matters to the target patch turns red, and
// its present value is remembered as wrong. The check functions use those marks later, when
// feedback is off.
void SynthComponent::markMismatchedControls (ScoreSheet* sheet)
{
    if (sheet == nullptr)
        return;

    // Both patches go into the sheet before the loops start asking it which parameters are
    // relevant.
    sheet->targetValues = targetValues;
    sheet->userValues = userValues;

    const auto matters = [sheet] (int index) { return sheet->isParameterRelevant (index, kTargetPatch); };

    for (auto* slider : sliders)
    {
        const auto index = slider->parameterIndex;
        const auto value = slider->getValue();

        // The value compared is the one the control shows, not userValues. A difference alone is
        // not enough: a parameter the sheet calls irrelevant for the target stays unmarked.
        if (sliderIsOnTarget (value, targetValues[(size_t) index], slider->smallestStep) || ! matters (index))
            continue;

        // Markers add up over repeated hints, so a slider can carry several wrong values. One
        // within the tolerance of an existing marker is not added again.
        if (! hasMarkerNear (slider->markers, (float) value))
            slider->markers.add ((float) value);

        slider->matchState = kDiffers;
        slider->repaint();
    }

    for (auto* box : comboBoxes)
    {
        const auto index = box->parameterIndex;
        const auto selected = box->getSelectedId();

        if (comboIsOnTarget (index, selected, targetValues[(size_t) index]) || ! matters (index))
            continue;

        box->markers.addIfNotAlreadyThere ((float) selected);
        box->matchState = kDiffers;
        box->repaint();
    }

    for (auto* toggle : toggleButtons)
    {
        const auto index = toggle->parameterIndex;
        const auto state = toggle->getToggleState() ? 1 : 0;

        if ((float) state == targetValues[(size_t) index] || ! matters (index))
            continue;

        // A single remembered value is enough here, since a toggle has just two states and only
        // one can be wrong.
        toggle->markedValue = state;
        toggle->setImageVariant (kDiffers);
        toggle->repaint();
    }
}

// Only the remembered values go. Red already on show stays until the control is next checked or
// clearMatchHighlights runs.
void SynthComponent::clearHintMarks()
{
    for (auto* slider : sliders)
        slider->markers.clear();

    for (auto* box : comboBoxes)
        box->markers.clear();

    for (auto* toggle : toggleButtons)
        toggle->markedValue = -1;
}

// Frees every control except those fixed at the target value: lock state 1 becomes 0, while 2
// stays. Since setMatchState skips nonzero states, a freed slider or box can show match colours
// again.
void SynthComponent::enableUnlockedControls()
{
    for (auto* slider : sliders)
    {
        if (slider->lockState.load() == kLockedToTarget)
            continue;

        slider->lockState = 0;
        slider->setEnabledLook (true);
        setCaptionEnabled (slider->caption, true);

        // oscMix's two end captions are greyed with it, so they come back with it.
        if (slider == oscMix)
        {
            setCaptionEnabled (oscMix1Label, true);
            setCaptionEnabled (oscMix2Label, true);
        }
    }

    for (auto* box : comboBoxes)
    {
        if (box->lockState.load() == kLockedToTarget)
            continue;

        box->lockState = 0;
        box->imageAlpha = 1.0f;
        box->setEnabled (true);
        setCaptionEnabled (box->caption, true);
        box->repaint();
    }

    for (auto* toggle : toggleButtons)
    {
        if (toggle->lockState.load() == kLockedToTarget)
            continue;

        toggle->lockState = 0;
        toggle->setEnabled (true);
        setCaptionEnabled (toggle->caption, true);
    }
}

// Writes the patch to be graded into out, which must have room for every parameter index in use. A
// control fixed at the target reports the target's value, so it cannot count against the user. All
// others report userValues, which stays right even while the panel shows the target. Entries
// without a control are left as the caller set them.
void SynthComponent::getUserPatch (float* out) const
{
    const auto report = [this, out] (int index, int lockState)
    {
        out[index] = lockState == kLockedToTarget ? targetValues[(size_t) index] : userValues[(size_t) index];
    };

    for (const auto* slider : sliders)
        report (slider->parameterIndex, slider->lockState.load());

    for (const auto* toggle : toggleButtons)
        report (toggle->parameterIndex, toggle->lockState.load());

    for (const auto* box : comboBoxes)
        report (box->parameterIndex, box->lockState.load());
}

} // namespace tonequill
