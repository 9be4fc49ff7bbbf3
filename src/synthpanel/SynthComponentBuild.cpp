// Building the synth panel's captions and controls from the control table,
// and the drag distances and skews of its sliders. Message thread.

#include "SynthComponent.h"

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

void SynthComponent::buildCaption (const CaptionSpec& spec)
{
    auto label = std::make_unique<SynthLabel> (spec.name, spec.text);

    // Section headers get the heavy face from the constructor.
    if (! spec.header)
        label->setFont (smallCaptionFont());

    addAndMakeVisible (*label);
    captions.push_back (label.get());
    ownedChildren.push_back (std::move (label));
}

void SynthComponent::buildControl (const ControlSpec& spec)
{
    const juce::String name (parameterIds[(size_t) spec.index]);
    const auto index = (size_t) spec.index;
    std::unique_ptr<juce::Component> control;

    if (spec.isToggle())
    {
        auto button = std::make_unique<MyButton> (name, &toggleLamps, &toggleLampPressed, spec.index);
        addAndMakeVisible (*button);
        button->setImageVariant (0);

        if (spec.radioGroup != 0)
        {
            button->setRadioGroupId (spec.radioGroup);
            (spec.radioGroup == 1 ? voiceModeButtons : lfoModeButtons).add (button.get());
        }

        if (spec.onAfterBuilding)
            button->setToggle (true, false);

        toggleByIndex[index] = button.get();
        lockStateByIndex[index] = &button->lockState;
        control = std::move (button);
    }
    else if (spec.type == ControlClass::pictureCombo)
    {
        auto box = std::make_unique<ComboImageBox> (name, getPictureSet (spec.pictures),
                                                    spec.pulseIconFollowsWidth ? &pulseIcons : nullptr);
        addAndMakeVisible (*box);
        box->imagePlacement = juce::RectanglePlacement::stretchToFit;

        for (const auto& item : spec.items)
            box->addItem (getWaveIcon (item.icon), item.text, item.id);

        box->parameterIndex = spec.index;
        comboBoxByIndex[index] = box.get();
        lockStateByIndex[index] = &box->lockState;
        control = std::move (box);
    }
    else if (spec.type == ControlClass::textCombo)
    {
        auto box = std::make_unique<MyComboBox> (name, getPictureSet (spec.pictures));
        addAndMakeVisible (*box);

        for (const auto& item : spec.items)
            box->addItem (item.text, item.id);

        box->parameterIndex = spec.index;
        comboBoxByIndex[index] = box.get();
        lockStateByIndex[index] = &box->lockState;
        control = std::move (box);
    }
    else
    {
        juce::Array<float> notches;

        for (const auto notch : spec.notches)
            notches.add (notch);

        auto slider = makeSlider (spec.type, name, notches);
        addAndMakeVisible (*slider);
        slider->images = getPictureSet (spec.pictures);

        if (spec.arc != RangeArc::none)
        {
            slider->markerImage = spec.arc == RangeArc::up ? &fineArcUp : &fineArcDown;
            slider->markerPosition = spec.arc == RangeArc::up ? 1 : 0;
            slider->showMarker = true;
        }

        slider->setSliderStyle (spec.isFader() ? juce::Slider::LinearVertical : juce::Slider::RotaryVerticalDrag);

        if (spec.doubleClick.has_value())
            slider->setDoubleClickReturnValue (true, (double) *spec.doubleClick);

        slider->parameterIndex = spec.index;
        sliderByIndex[index] = slider.get();
        lockStateByIndex[index] = &slider->lockState;
        control = std::move (slider);
    }

    visibility.watch (*control, spec.index);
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
        case PanelPictures::lamps:        break;
    }

    return nullptr;
}

const juce::Image* SynthComponent::getWaveIcon (WaveIcon icon) const
{
    switch (icon)
    {
        case WaveIcon::saw:         return &sawIcon;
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
    for (const auto& spec : panelControls)
        if (spec.dragSensitivity > 0)
            if (auto* slider = getSlider (spec.index))
                slider->setMouseDragSensitivity (spec.dragSensitivity);
}

void SynthComponent::setSkewFactors()
{
    // Mid-point skews come from the range the slider has now:
    // skew = ln 0.5 / ln ((mid - minimum) / (maximum - minimum)).
    for (auto* slider : sliders)
    {
        const auto* spec = findControlSpec (slider->parameterIndex);

        if (spec->skew == SkewKind::factor)
            slider->setSkewFactor ((double) spec->skewValue, false);
        else if (spec->skew == SkewKind::midPoint)
            slider->setSkewFactorFromMidPoint ((double) spec->skewValue);
    }
}

} // namespace tonequill
