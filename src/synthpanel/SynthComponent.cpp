/*
 * Assembles the synth panel in its constructor, then lays it out, draws it and serves it from a
 * timer. Building fills tables indexed by parameter number; caption links, ordered lists and
 * layout find their controls through those tables, so building has to come first. While the panel
 * lives, a listener copies each control's visibility into atomics for the audio thread, and the
 * timer carries MIDI work over to the message thread. The destructor ends both before the controls
 * are destroyed.
 */
#include "SynthComponent.h"

#include "app/settings/ProgramValues.h"
#include "engine/midi/MidiLearn.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"
#include "ui/resources/EmbeddedPictures.h"
#include "ui/resources/EmbeddedTypefaces.h"
#include "PanelLayout.h"
#include "PresetDocument.h"
#include "StoredMidiAssignments.h"

namespace tonequill
{

namespace
{
    constexpr float kHeaderFontHeight = 15.0f;
    const juce::Colour kHeaderTextColour { 0xff393939 };

    constexpr int kPopupHoverTimeoutMs = 2000;
    constexpr int kTextBoxWidth = 80;
    constexpr int kTextBoxHeight = 20;
    constexpr int kFaderDragSensitivity = 50;   // pixels for a full fader sweep

    // How often the message thread looks into the controller mailbox: a
    // controller moves its knob on screen within this time.
    constexpr int kControllerPollMs = 10;
}

//==============================================================================
void SynthComponent::VisibilityWatcher::watch (juce::Component& control, int parameterIndex)
{
    watched.emplace_back (&control, parameterIndex);
    // The listener reports changes only, so the state at the start has to be copied by hand.
    shown[(size_t) parameterIndex].store (control.isVisible());
    control.addComponentListener (this);
}

void SynthComponent::VisibilityWatcher::stopWatching()
{
    for (auto& [control, index] : watched)
        control->removeComponentListener (this);

    watched.clear();
}

void SynthComponent::VisibilityWatcher::componentVisibilityChanged (juce::Component& control)
{
    // The flag copied is the control's own: hiding the whole panel changes no child's isVisible(),
    // so the table stays as it was.
    for (auto& [watchedControl, index] : watched)
        if (watchedControl == &control)
            shown[(size_t) index].store (control.isVisible());
}

//==============================================================================
SynthComponent::SynthComponent (SynthOwner* owner)
    : juce::Component ("SynthComponent"),
      synthOwner (owner)
{
    // Controller bindings: the table is emptied once per process, then the
    // stored ones are applied on top of what is bound now.
    clearControllerTableOnce();
    applyStoredMidiAssignments (usersMasterXml.get());

    if (auto* synthLook = SynthLookAndFeel::getDefault())
        synthLook->envelopeFaderEnabled.fill (true);

    // The order of these calls matters. buildControls fills the index tables that linkCaptions and
    // fillLists read; fillLists fills the slider list that the later steps walk; a mid-point skew
    // is worked out from the range, so setRanges precedes setSkewFactors. configureSliders comes
    // after setDragSensitivities and therefore has the last word on the drag distance of faders.
    loadPictures();
    buildControls();
    linkCaptions();
    fillLists();
    setDragSensitivities();
    setRanges();
    setSkewFactors();
    configureSliders();

    headerFont = juce::Font (EmbeddedTypefaces::getHeavy()).withHeight (kHeaderFontHeight);

    for (auto* header : headerCaptions)
    {
        header->setFont (headerFont);
        header->setColour (juce::Label::textColourId, kHeaderTextColour);
    }

    for (auto* box : comboBoxes)
    {
        box->addListener (this);
        box->setWantsKeyboardFocus (false);
    }

    for (auto* toggle : toggleButtons)
    {
        // A click flips the state before the listeners are told, so buttonClicked already finds
        // the new state.
        toggle->setClickingTogglesState (true);
        toggle->addListener (this);
    }

    // The on-screen keyboard keeps the keyboard focus whatever is clicked here.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    // Reaches the direct children that exist now, captions included. A child added later would
    // need the same two calls.
    for (auto* child : getChildren())
    {
        child->setWantsKeyboardFocus (false);
        child->setMouseClickGrabsKeyboardFocus (false);
    }

    // Setting the size calls resized() at once, which looks up controls and uses them, so every
    // control and caption must exist by now.
    setSize (kPanelWidth, kPanelHeight);
    startTimer (kControllerPollMs);
}

SynthComponent::~SynthComponent()
{
    stopTimer();
    // Members are destroyed in reverse order of declaration, so the watcher goes before the
    // controls. If it were still registered, the controls would call a dead listener when they are
    // deleted.
    visibility.stopWatching();
}

void SynthComponent::loadPictures()
{
    panelBackground = EmbeddedPictures::get ("panelBackground");
    knobRingsLarge = EmbeddedPictures::getPictureSet ("knobRingsLarge");
    knobRingsMedium = EmbeddedPictures::getPictureSet ("knobRingsMedium");
    knobRingsSmall = EmbeddedPictures::getPictureSet ("knobRingsSmall");
    faderTracks = EmbeddedPictures::getPictureSet ("faderTracks");
    comboBackgroundsWide = EmbeddedPictures::getPictureSet ("comboBackgroundsWide");
    comboBackgroundsMedium = EmbeddedPictures::getPictureSet ("comboBackgroundsMedium");
    comboBackgroundsSmall = EmbeddedPictures::getPictureSet ("comboBackgroundsSmall");

    for (size_t i = 0; i < toggleLamps.size(); ++i)
        toggleLamps[i] = EmbeddedPictures::getFrame ("toggleLamps", (int) i);

    toggleLampPressed = EmbeddedPictures::get ("toggleLampPressed");

    for (size_t i = 0; i < pulseIcons.size(); ++i)
        pulseIcons[i] = EmbeddedPictures::getFrame ("pulseIcons", (int) i);

    sawIcon = EmbeddedPictures::get ("sawIcon");
    sineIcon = EmbeddedPictures::get ("sineIcon");
    triangleIcon = EmbeddedPictures::get ("triangleIcon");
    sampleHoldIcon = EmbeddedPictures::get ("sampleHoldIcon");
    fineArcUp = EmbeddedPictures::get ("fineArcUp");
    fineArcDown = EmbeddedPictures::get ("fineArcDown");
}

void SynthComponent::linkCaptions()
{
    // Each control row fills exactly one of the three index tables, so at most one branch finds
    // something. A row without a caption name sets the link to null.
    for (const auto& row : panelControls)
    {
        auto* caption = row.caption != nullptr ? getCaption (row.caption) : nullptr;

        if (auto* slider = getSlider (row.index))
            slider->caption = caption;
        else if (auto* box = getComboBox (row.index))
            box->caption = caption;
        else if (auto* toggle = getToggle (row.index))
            toggle->caption = caption;
    }
}

void SynthComponent::fillLists()
{
    // These lists follow their own order tables, not the building order. Each name must be that of
    // a built caption and each index that of a control of the right kind: a failed look-up would
    // put a null pointer in the list, and the constructor's loops use the entries without a test.
    for (const auto* name : panelHeaderOrder)
        headerCaptions.add (getCaption (name));

    for (const auto index : panelSliderOrder)
        sliders.add (getSlider (index));

    for (const auto index : panelComboBoxOrder)
        comboBoxes.add (getComboBox (index));

    for (const auto index : panelToggleOrder)
        toggleButtons.add (getToggle (index));

    // One table holds both picture and text boxes under their base type, hence the cast. It gives
    // null if the parameter's row is changed to a text box.
    osc1Wave = dynamic_cast<ComboImageBox*> (getComboBox (Param::osc1Wave));
    osc2Wave = dynamic_cast<ComboImageBox*> (getComboBox (Param::osc2Wave));
    voiceCount = getComboBox (Param::voiceCount);
    velDest = getComboBox (Param::velDest);
    poly = getToggle (Param::poly);
    oscMix = getSlider (Param::oscMix);
    aAmpEnv = getSlider (Param::aAmpEnv);
    oscMix1Label = getCaption ("oscMix1Label");
    oscMix2Label = getCaption ("oscMix2Label");
}

void SynthComponent::setRanges()
{
    // Setting the range clamps the value into it without telling anyone, so
    // sliders whose minimum is above 0 now stand at their minimum. The step
    // is worked out in double precision: the slider snaps every value to a
    // whole number of steps, and the float step (0.001f is 0.0010000000475)
    // would move a patch's 0.5 to 0.50000002 and 0 dB to 0.0000012 dB.
    for (auto* slider : sliders)
    {
        const auto& range = parameterRanges[(size_t) slider->parameterIndex];
        // The step is held as a count of ten-millionths: 0.001 is held as 10000, and 10000 *
        // 1.0e-7 gives 0.001 with double precision.
        slider->setRange (range.minimum, range.maximum, (double) range.stepTimes1e7 * 1.0e-7);
    }
}

void SynthComponent::configureSliders()
{
    for (auto* slider : sliders)
    {
        // Both popup switches, for dragging and for hovering, are off, so the parent and the
        // timeout have no effect unless one is turned on.
        slider->setPopupDisplayEnabled (false, false, this, kPopupHoverTimeoutMs);
        slider->setScrollWheelEnabled (false);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, kTextBoxWidth, kTextBoxHeight);
        slider->addListener (this);

        if (slider->getSliderStyle() == juce::Slider::LinearVertical)
        {
            // With snapping off, pressing the track does not make the fader jump; the drag counts
            // from the value at the press. The pixel distance below applies to a linear slider
            // only in this mode: with 50 pixels for a full sweep, a drag of 25 covers half.
            slider->setSliderSnapsToMousePosition (false);
            slider->setMouseDragSensitivity (kFaderDragSensitivity);
        }
    }
}

//==============================================================================
void SynthComponent::paint (juce::Graphics& g)
{
    // At its own size at the origin, never stretched: the picture's last two
    // rows fall below the panel.
    g.setColour (juce::Colours::black);
    // An image is drawn with the context's current opacity, so the opaque colour set above is
    // needed although nothing is filled with it. The target has the picture's own size, so the
    // placement flags leave the scale at 1.
    g.drawImageWithin (panelBackground, 0, 0, panelBackground.getWidth(), panelBackground.getHeight(),
                       juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
}

void SynthComponent::resized()
{
    for (const auto& row : panelLayout)
    {
        // Uses the bounds the key control has at this moment, so that control's own row must come
        // earlier in the layout table. The label is centred under it: for a key at x 100 that is
        // 40 wide and a label 30 wide, x is 100 + 5. The cast cuts toward zero when half the
        // difference is not whole.
        if (row.kind == LayoutKind::followsKey)
        {
            const auto key = getControl (Param::key)->getBounds();
            const auto x = key.getX() + (int) ((float) (key.getWidth() - kKeyLabelWidth) * 0.5f);
            const auto y = key.getBottom() - kKeyLabelOverlap;
            findPanelChild (row.name)->setBounds (x, y, kKeyLabelWidth, kKeyLabelHeight);
            continue;
        }

        if (row.kind == LayoutKind::givenSize)
        {
            findPanelChild (row.name)->setBounds (row.x, row.y, row.width, row.height);
            continue;
        }

        // For the remaining kinds the row supplies the position only; width and height are left to
        // the control. A name that is no parameter's identifier gives an index the three look-ups
        // answer with null, so the row places nothing.
        const auto index = findParameterIndex (row.name);

        if (auto* slider = getSlider (index))
            slider->setBoundsFromImage (row.x, row.y);
        else if (auto* box = getComboBox (index))
            box->setBoundsFromImage (row.x, row.y);
        else if (auto* toggle = getToggle (index))
            toggle->setBoundsFromImage (row.x, row.y);
    }
}

//==============================================================================
void SynthComponent::readPatchValues (const juce::XmlElement& patch, std::array<float, kNumParameters>& values) const
{
    // The control's own parameter index picks both the attribute and the slot, so the order of the
    // lists has no influence on the result.
    const auto read = [&] (int index) {
        values[(size_t) index] = clampToAcceptedRange (index, readPresetNumber (patch, parameterIds[(size_t) index]));
    };

    for (auto* slider : sliders)
        read (slider->parameterIndex);

    for (auto* box : comboBoxes)
        read (box->parameterIndex);

    for (auto* toggle : toggleButtons)
        read (toggle->parameterIndex);
}

//==============================================================================
FixedSlider* SynthComponent::getSlider (int parameterIndex) const noexcept
{
    // The range test lets callers pass on a negative index from findParameterIndex unchecked. An
    // index in range still gives null when its control is of another kind.
    return juce::isPositiveAndBelow (parameterIndex, kNumParameters) ? sliderByIndex[(size_t) parameterIndex] : nullptr;
}

MyComboBox* SynthComponent::getComboBox (int parameterIndex) const noexcept
{
    return juce::isPositiveAndBelow (parameterIndex, kNumParameters) ? comboBoxByIndex[(size_t) parameterIndex] : nullptr;
}

MyButton* SynthComponent::getToggle (int parameterIndex) const noexcept
{
    return juce::isPositiveAndBelow (parameterIndex, kNumParameters) ? toggleByIndex[(size_t) parameterIndex] : nullptr;
}

juce::Component* SynthComponent::getControl (int parameterIndex) const noexcept
{
    if (auto* slider = getSlider (parameterIndex))
        return slider;

    if (auto* box = getComboBox (parameterIndex))
        return box;

    return getToggle (parameterIndex);
}

SynthLabel* SynthComponent::getCaption (const juce::String& name) const
{
    // Searches in building order, so the first of two captions with the same name is the one
    // found.
    for (auto* caption : captions)
        if (caption->getName() == name)
            return caption;

    return nullptr;
}

juce::Component* SynthComponent::findPanelChild (const juce::String& name) const
{
    // Controls are tried first: a caption that shared its name with a parameter identifier could
    // not be reached here.
    if (auto* control = getControl (findParameterIndex (name)))
        return control;

    return getCaption (name);
}

void SynthComponent::timerCallback()
{
    // Bindings learnt on the audio thread are written to the settings file here.
    flushPendingMidiAssignments();
    // The mailbox has one slot, so a tick applies one value at most: a fast sweep moves its
    // control no more than about 100 times a second.
    applyPendingController();
}

} // namespace tonequill
