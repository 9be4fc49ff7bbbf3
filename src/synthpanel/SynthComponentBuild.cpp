// Building the synth panel's captions and controls from the control table,
// and the drag distances and skews of its sliders. Message thread.

#include "SynthComponent.h"

#include "engine/parameters/ParameterNotches.h"

namespace tonequill
{

namespace
{
    juce::Font smallCaptionFont()
    {
        constexpr float kHeight = 9.0f;
        return { "Arial", kHeight, juce::Font::plain };
    }

    std::unique_ptr<FixedSlider> makeSlider (ControlClass type, const juce::String& name, const juce::Array<float>& notches)
    {
        // Classes without a slider type of their own leave the switch and get the plain
        // FixedSlider below. buildControl handles combo box rows before it gets here.
        switch (type)
        {
            case ControlClass::time:        return std::make_unique<TimeSlider> (name, notches);
            case ControlClass::fine:        return std::make_unique<FineSlider> (name, notches);
            case ControlClass::zeroToOne:   return std::make_unique<ZeroToOneSlider> (name, notches);
            case ControlClass::decibels:    return std::make_unique<DBSlider> (name, notches);
            case ControlClass::mix:         return std::make_unique<MixSlider> (name, notches);
            case ControlClass::oscMix:      return std::make_unique<OscMixSlider> (name, notches);
            case ControlClass::pulseWidth:  return std::make_unique<PWSlider> (name, notches);
            case ControlClass::rhythm:      return std::make_unique<RhythmSlider> (name, notches);
            case ControlClass::semitones:   return std::make_unique<SemiSlider> (name, notches);
            case ControlClass::fixed:
            case ControlClass::toggle:
            case ControlClass::pictureCombo:
            case ControlClass::textCombo:
                break;
        }

        return std::make_unique<FixedSlider> (name, notches);
    }
}

void SynthComponent::buildControls()
{
    // The count entry marks the end, so the sections must be numbered from 0 without gaps. New
    // children go on top of earlier ones, so this order is also the stacking order: within a
    // section, captions flagged afterControls lie above the controls, and later sections lie above
    // earlier ones.
    for (int section = 0; section < (int) PanelSection::count; ++section)
    {
        const auto inSection = [section] (PanelSection s) { return (int) s == section; };

        for (const auto& caption : panelCaptions)
            if (inSection (caption.section) && ! caption.afterControls)
                buildCaption (caption);

        for (const auto& control : panelControls)
            if (inSection (control.section))
                buildControl (control);

        for (const auto& caption : panelCaptions)
            if (inSection (caption.section) && caption.afterControls)
                buildCaption (caption);
    }
}

void SynthComponent::buildCaption (const CaptionRow& row)
{
    // The row's name becomes the component name, which is what getCaption compares.
    auto label = std::make_unique<SynthLabel> (row.name, row.text);

    // Section headers get the heavy face from the constructor.
    if (! row.header)
        label->setFont (smallCaptionFont());

    // The label is added and listed before the move, since the local pointer is null afterwards.
    // The label itself stays where it is on the heap, so the pointer in captions remains valid as
    // ownedChildren grows.
    addAndMakeVisible (*label);
    captions.push_back (label.get());
    ownedChildren.push_back (std::move (label));
}

void SynthComponent::buildControl (const ControlRow& row)
{
    const juce::String name (parameterIds[(size_t) row.index]);
    const auto index = (size_t) row.index;
    std::unique_ptr<juce::Component> control;

    // Each branch stores its control in one index table and a pointer to its lock state in
    // another, then hands over ownership. Moving the unique_ptr does not move the control, so
    // those raw pointers stay good for as long as ownedChildren holds it.
    if (row.isToggle())
    {
        auto button = std::make_unique<MyButton> (name, &toggleLamps, &toggleLampPressed, row.index);
        addAndMakeVisible (*button);
        button->setImageVariant (0);

        // Group 0 means no radio group. Group 1 is collected as the voice mode buttons, and any
        // other number as the LFO mode buttons.
        if (row.radioGroup != 0)
        {
            button->setRadioGroupId (row.radioGroup);
            (row.radioGroup == 1 ? voiceModeButtons : lfoModeButtons).add (button.get());
        }

        // The constructor adds the panel as a listener only after building, so buttonClicked does
        // not hear of this change.
        if (row.onAfterBuilding)
            button->setToggle (true, false);

        toggleByIndex[index] = button.get();
        lockStateByIndex[index] = &button->lockState;
        control = std::move (button);
    }
    else if (row.type == ControlClass::pictureCombo)
    {
        // The box receives addresses of this panel's own picture members, not copies. The whole
        // set of pulse icons is passed only when the row asks for it; otherwise the box gets null.
        auto box = std::make_unique<ComboImageBox> (name, getPictureSet (row.pictures),
                                                    row.pulseIconFollowsWidth ? &pulseIcons : nullptr);
        addAndMakeVisible (*box);
        box->imagePlacement = juce::RectanglePlacement::stretchToFit;

        for (const auto& item : row.items)
            box->addItem (getWaveIcon (item.icon), item.text, item.id);

        box->parameterIndex = row.index;
        comboBoxByIndex[index] = box.get();
        lockStateByIndex[index] = &box->lockState;
        control = std::move (box);
    }
    else if (row.type == ControlClass::textCombo)
    {
        auto box = std::make_unique<MyComboBox> (name, getPictureSet (row.pictures));
        addAndMakeVisible (*box);

        // Item ids must not be 0, which a juce::ComboBox uses for "nothing selected".
        for (const auto& item : row.items)
            box->addItem (item.text, item.id);

        box->parameterIndex = row.index;
        comboBoxByIndex[index] = box.get();
        lockStateByIndex[index] = &box->lockState;
        control = std::move (box);
    }
    else
    {
        juce::Array<float> notches;

        for (const auto notch : getParameterNotches (row.index))
            notches.add (notch);

        auto slider = makeSlider (row.type, name, notches);
        addAndMakeVisible (*slider);
        slider->images = getPictureSet (row.pictures);

        if (row.arc != RangeArc::none)
        {
            // Picture and position go together: an upward arc uses position 1, any other arc
            // position 0. A row without an arc leaves the slider's marker settings alone.
            slider->markerImage = row.arc == RangeArc::up ? &fineArcUp : &fineArcDown;
            slider->markerPosition = row.arc == RangeArc::up ? 1 : 0;
            slider->showMarker = true;
        }

        // configureSliders later recognises faders by this style, so it has to be set while
        // building.
        slider->setSliderStyle (row.isFader() ? juce::Slider::LinearVertical : juce::Slider::RotaryVerticalDrag);

        // Tests whether a value is present, not the value itself, so a return value of 0 still
        // counts.
        if (row.doubleClick.has_value())
            slider->setDoubleClickReturnValue (true, (double) *row.doubleClick);

        // setRanges, setSkewFactors and readPatchValues use this number to find the slider's table
        // entries, so it must be set before they run.
        slider->parameterIndex = row.index;
        sliderByIndex[index] = slider.get();
        lockStateByIndex[index] = &slider->lockState;
        control = std::move (slider);
    }

    // Comes after addAndMakeVisible because watch copies the visibility at once, and a new
    // component starts out hidden. It also has to precede the move below, which empties the
    // pointer.
    visibility.watch (*control, row.index);
    ownedChildren.push_back (std::move (control));
}

const PictureSet* SynthComponent::getPictureSet (PanelPictures pictures) const
{
    switch (pictures)
    {
        case PanelPictures::knobLarge:    return &knobRingsLarge;
        case PanelPictures::knobMedium:   return &knobRingsMedium;
        case PanelPictures::knobSmall:    return &knobRingsSmall;
        case PanelPictures::faderTrack:   return &faderTracks;
        case PanelPictures::comboWide:    return &comboBackgroundsWide;
        case PanelPictures::comboMedium:  return &comboBackgroundsMedium;
        case PanelPictures::comboSmall:   return &comboBackgroundsSmall;
        // Lamps are held in a different type and handed straight to the toggles, so there is no
        // picture set to return.
        case PanelPictures::lamps:        break;
    }

    return nullptr;
}

const juce::Image* SynthComponent::getItemPicture (int parameterIndex, int itemId) const
{
    // Reads the control table, not the box, so the result does not depend on the items the box
    // holds now. An item whose icon is none gives null, as an unknown id does.
    if (const auto* row = findControlRow (parameterIndex))
        for (const auto& item : row->items)
            if (item.id == itemId)
                return getWaveIcon (item.icon);

    return nullptr;
}

const juce::Image* SynthComponent::getWaveIcon (WaveIcon icon) const
{
    switch (icon)
    {
        case WaveIcon::saw:         return &sawIcon;
        // Gives the first pulse icon.
        case WaveIcon::pulse:       return &pulseIcons[0];
        case WaveIcon::triangle:    return &triangleIcon;
        case WaveIcon::sine:        return &sineIcon;
        case WaveIcon::sampleHold:  return &sampleHoldIcon;
        case WaveIcon::none:        break;
    }

    return nullptr;
}

//==============================================================================
void SynthComponent::setDragSensitivities()
{
    for (const auto& row : panelControls)
        if (row.dragSensitivity > 0)
            if (auto* slider = getSlider (row.index))
                slider->setMouseDragSensitivity (row.dragSensitivity);
}

void SynthComponent::setSkewFactors()
{
    // Mid-point skews come from the range the slider has now:
    // skew = ln 0.5 / ln ((mid - minimum) / (maximum - minimum)).
    for (auto* slider : sliders)
    {
        // Relies on each slider having been built from a control row, as the result is used
        // without a test.
        const auto* row = findControlRow (slider->parameterIndex);

        // The false asks for a skew from the minimum upward instead of one symmetrical about the
        // centre. For the mid-point case, a range of 0 to 10 with 2.5 in the middle gives ln 0.5 /
        // ln 0.25 = 0.5. The mid-point must lie strictly between the two ends for the logarithm to
        // be usable. Any other kind leaves the skew as it was.
        if (row->skew == SkewKind::factor)
            slider->setSkewFactor ((double) row->skewValue, false);
        else if (row->skew == SkewKind::midPoint)
            slider->setSkewFactorFromMidPoint ((double) row->skewValue);
    }
}

} // namespace tonequill
