// What a freshly built panel holds: its controls and captions, their names,
// indices, kinds, items, captions, resets, drag distances and skews, and the
// fixed list orders that preset documents and grading walk.

#include "PanelTestSupport.h"
#include "synthpanel/StoredMidiAssignments.h"
#include "ui/resources/EmbeddedTypefaces.h"

namespace tonequill::test
{
namespace
{

// Collects the component names in list order, without sorting or removing duplicates, so that
// comparing two results checks the order and the count as well as the names.
juce::StringArray namesOf (const juce::Array<juce::Component*>& components)
{
    juce::StringArray names;
    for (auto* c : components)
        names.add (c->getName());
    return names;
}

// The panel keeps its lists as arrays of different pointer types, and a juce::Array of a derived
// pointer does not convert to an array of base pointers. Adding the items one at a time lets each
// pointer convert by itself, so namesOf needs only one signature. The result borrows the pointers
// and owns nothing.
template <typename T>
juce::Array<juce::Component*> asComponents (const juce::Array<T*>& list)
{
    juce::Array<juce::Component*> components;
    for (auto* item : list)
        components.add (item);
    return components;
}

// Checks the panel straight after construction, before any patch or target reaches it. The totals
// depend on each other, so adding or removing a control or caption means changing several of them
// together.
TEST_F (PanelTest, FreshPanelHoldsEveryControlAndNoValue)
{
    EXPECT_EQ (panel->getName(), "SynthComponent");
    EXPECT_EQ (panel->getWidth(), 645);
    EXPECT_EQ (panel->getHeight(), 375);

    EXPECT_EQ (panel->sliders.size(), 43);
    EXPECT_EQ (panel->comboBoxes.size(), 12);
    EXPECT_EQ (panel->toggleButtons.size(), 13);
    EXPECT_EQ (panel->headerCaptions.size(), 15);

    // Captions are counted by type among the direct children, because the panel's own lists cover
    // only some of them, such as the 15 headers.
    int captions = 0;
    for (auto* child : panel->getChildren())
        captions += dynamic_cast<SynthLabel*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (captions, 80);
    // The 43 sliders, 12 combo boxes and 13 toggles make 68 controls, and with the 80 captions
    // that gives 148. Any further child, even an invisible one, breaks this sum.
    EXPECT_EQ (panel->getNumChildComponents(), 148);

    EXPECT_EQ (panel->polyVoiceCount, 2);
    EXPECT_TRUE (panel->knobNotches);
    EXPECT_FALSE (panel->matchFeedback);
    EXPECT_EQ (panel->showingTarget, 0);

    for (int i = 0; i < kNumParameters; ++i)
    {
        EXPECT_EQ (panel->targetValues[(size_t) i], 0.0f);
        EXPECT_EQ (panel->userValues[(size_t) i], 0.0f);
    }

    // Sliders stand at 0, or at their minimum where it lies above 0.
    for (auto* s : panel->sliders)
    {
        // Only three sliders have a range starting above 0, so 0 is clamped up to 0.12 or 0.001
        // there. For the others 0 need not be the bottom of the range: subVol starts at 0 although
        // its double-click reset goes down to -82.
        const auto expected = s->getName() == "osc1PW" || s->getName() == "osc2PW" ? 0.12
                            : s->getName() == "unisonDetune" ? 0.001 : 0.0;
        EXPECT_NEAR (s->getValue(), expected, 1e-5) << s->getName();
    }

    // In JUCE a selected id of 0 means that no item is chosen, which is why the items themselves
    // have ids from 1 upwards.
    for (auto* box : panel->comboBoxes)
        EXPECT_EQ (box->getSelectedId(), 0) << box->getName();

    // lfoMono shows on, silently; every other toggle is off.
    for (auto* t : panel->toggleButtons)
        EXPECT_EQ (t->getToggleState(), t->getName() == "lfoMono") << t->getName();

    // Building the panel must not report anything to its owner. Otherwise opening a panel would
    // overwrite the owner's parameters with these starting positions.
    EXPECT_TRUE (owner.parametersSet.empty());
    EXPECT_TRUE (owner.velocityColouring.empty());
}

TEST_F (PanelTest, ControlsAreNamedByTheirParameterAndOfItsKind)
{
    std::set<int> seen;
    // Ties each control to its parameter in both directions: the control's index must lead to its
    // name and kind, and getControl must lead from the index back to the same object. The set
    // refuses an index it already holds, so two controls sharing one parameter fail here even if
    // their names look right.
    const auto check = [&] (juce::Component* control, int index, const char* kind)
    {
        SCOPED_TRACE (control->getName());
        EXPECT_EQ (control->getName(), parameterIds[(size_t) index]);
        EXPECT_EQ (getParameterControlType (index), kind);
        EXPECT_NE (index, Param::osc1Semi);
        EXPECT_TRUE (seen.insert (index).second);
        EXPECT_EQ (panel->getControl (index), control);
    };

    for (auto* s : panel->sliders)       check (s, s->parameterIndex, "slider");
    for (auto* box : panel->comboBoxes)  check (box, box->parameterIndex, "comboBox");
    for (auto* t : panel->toggleButtons) check (t, t->parameterIndex, "button");

    // 43 + 12 + 13 = 68 different indices, so the three lists do not overlap.
    EXPECT_EQ (seen.size(), 68u);
    // osc1Semi is a parameter without a control. Both lookups have to answer null for it, so code
    // that goes through parameters by index must be ready for a null control.
    EXPECT_EQ (panel->getControl (Param::osc1Semi), nullptr);
    EXPECT_EQ (panel->findPanelChild ("osc1Semi"), nullptr);
}

// The comparison is by position, so swapping two entries fails even when the same controls are
// present. A new control belongs at the place in these lists where the panel adds it.
TEST_F (PanelTest, ListsKeepTheirFixedOrders)
{
    const juce::StringArray sliders {
        "osc1Fine", "osc1PW", "osc2Fine", "osc2Semi", "osc2PW", "oscMix", "subVol", "noise", "fm", "key",
        "cutoff", "res", "fEnvAmt", "aFilEnv", "dFilEnv", "sFilEnv", "rFilEnv", "aAmpEnv", "dAmpEnv",
        "sAmpEnv", "rAmpEnv", "aModEnv", "dModEnv", "mEnvAmt", "lfoRate", "lfoAmt", "mainVol", "porta",
        "velAmt", "mwAmt", "unisonSpread", "unisonDetune", "distAmt", "chorusMix", "chorusRate",
        "phaserMix", "phaserFeed", "delayMix", "delayTime", "delayFeed", "delaySpread", "reverbMix", "reverbSize" };
    const juce::StringArray combos {
        "osc1Wave", "osc2Wave", "subWave", "filterType", "mEnvDest", "lfoWave", "lfoDest", "voiceCount",
        "unisonVoice", "mwDest", "velDest", "pbRange" };
    const juce::StringArray toggles {
        "osc1On", "osc2On", "ring", "sync", "start", "lfoMono", "lfoPoly", "lfoTrig", "lfoSync", "unisonOn",
        "mono", "legato", "poly" };
    const juce::StringArray headers {
        "osc1Label", "osc2Label", "subLabel", "filterLabel", "aEnvLabel", "mEnvLabel", "lfoLabel",
        "voicesLabel", "perfLabel", "distLabel", "unisonLabel", "chorusLabel", "phaserLabel", "delayLabel",
        "reverbLabel" };

    EXPECT_EQ (namesOf (asComponents (panel->sliders)), sliders);
    EXPECT_EQ (namesOf (asComponents (panel->comboBoxes)), combos);
    EXPECT_EQ (namesOf (asComponents (panel->toggleButtons)), toggles);
    EXPECT_EQ (namesOf (asComponents (panel->headerCaptions)), headers);
    // The two mode lists are subsets of the toggles, in the same relative order. lfoTrig and
    // lfoSync are left out of the LFO modes, as they are not alternatives to lfoMono and lfoPoly.
    EXPECT_EQ (namesOf (asComponents (panel->voiceModeButtons)), juce::StringArray ({ "mono", "legato", "poly" }));
    EXPECT_EQ (namesOf (asComponents (panel->lfoModeButtons)), juce::StringArray ({ "lfoMono", "lfoPoly" }));
}

TEST_F (PanelTest, CaptionsAreLinkedAndLettered)
{
    // Controls whose caption is not their identifier followed by "Label".
    const std::map<juce::String, juce::String> exceptions {
        { "fEnvAmt", "filtEnvAmtLabel" }, { "aFilEnv", "aFilterLabel" }, { "dFilEnv", "dFilterLabel" },
        { "sFilEnv", "sFilterLabel" }, { "rFilEnv", "rFilterLabel" }, { "aAmpEnv", "aAmpLabel" },
        { "dAmpEnv", "dAmpLabel" }, { "sAmpEnv", "sAmpLabel" }, { "rAmpEnv", "rAmpLabel" },
        { "aModEnv", "aModLabel" }, { "dModEnv", "dModLabel" }, { "lfoAmt", "lfoDepthLabel" },
        { "delayTime", "delayLTimeLabel" }, { "delayFeed", "delayFeedbackLabel" },
        { "unisonVoice", "unisonVoiceCountLabel" }, { "ring", "ringModLabel" }, { "sync", "oscSyncLabel" },
        { "start", "oscStartLabel" },
        { "osc1On", "" }, { "osc2On", "" }, { "unisonOn", "" }, { "mwAmt", "" }, { "velAmt", "" },
    };

    // Works out the expected caption name and compares it with the linked label. "cutoff" is not
    // in the table, so it gives "cutoffLabel"; "fEnvAmt" is, so it gives "filtEnvAmtLabel". An
    // empty entry, as for "mwAmt", means that the control must have no caption at all.
    const auto check = [&] (const juce::String& name, juce::Label* caption)
    {
        const auto found = exceptions.find (name);
        const auto expected = found != exceptions.end() ? found->second : name + "Label";

        // The null case is reported separately, because the last branch reads the caption's name
        // and would otherwise crash the run instead of failing for one control.
        if (expected.isEmpty())
            EXPECT_EQ (caption, nullptr) << name;
        else if (caption == nullptr)
            ADD_FAILURE() << name << " has no caption";
        else
            EXPECT_EQ (caption->getName(), expected);
    };

    for (auto* s : panel->sliders)       check (s->getName(), s->caption);
    for (auto* box : panel->comboBoxes)  check (box->getName(), box->caption);
    for (auto* t : panel->toggleButtons) check (t->getName(), t->caption);

    EXPECT_EQ (panel->getCaption ("osc1Label")->getText(), "OSC 1");
    EXPECT_EQ (panel->getCaption ("aEnvLabel")->getText(), "AMP ENVELOPE");
    EXPECT_EQ (panel->getCaption ("lfoDepthLabel")->getText(), "AMOUNT");
    EXPECT_EQ (panel->getCaption ("oscMix1Label")->getText(), "1");
    EXPECT_EQ (panel->getCaption ("delayLTimeLabel")->getText(), "TIME");
    // The member must point to the very label that the lookup by name finds, not to a second label
    // with the same text.
    EXPECT_EQ (panel->oscMix1Label, panel->getCaption ("oscMix1Label"));

    // Headers in the heavy face, the others in 9-point Arial.
    for (auto* header : panel->headerCaptions)
    {
        // Compares typeface objects, not names, so a system font that happens to have the same
        // name does not pass.
        EXPECT_EQ (header->getFont().getTypefacePtr(), EmbeddedTypefaces::getHeavy()) << header->getName();
        EXPECT_FLOAT_EQ (header->getFont().getHeight(), 15.0f);
        EXPECT_EQ (header->findColour (juce::Label::textColourId), juce::Colour (0xff393939));
    }

    const auto small = panel->getCaption ("cutoffLabel")->getFont();
    EXPECT_EQ (small.getTypefaceName(), "Arial");
    EXPECT_FLOAT_EQ (small.getHeight(), 9.0f);
    EXPECT_FALSE (small.isBold());
}

// The item ids are the values stored for the parameter, so they have gaps and differ from the
// positions. In osc1Wave the third item has id 4, not 3. Renumbering the items would make existing
// values select a different entry or none.
TEST_F (PanelTest, ComboItemIdsAreTheParameterValues)
{
    const std::map<juce::String, std::vector<int>> ids {
        { "osc1Wave", { 1, 2, 4, 5 } }, { "osc2Wave", { 1, 2, 4, 5 } }, { "subWave", { 2, 4 } },
        { "filterType", { 1, 3, 4 } }, { "mEnvDest", { 1, 3, 4, 5 } }, { "lfoWave", { 2, 3, 5, 6 } },
        { "lfoDest", { 1, 2, 4, 5, 8, 9, 10 } }, { "voiceCount", { 1, 2, 3, 4, 5, 6 } },
        { "unisonVoice", { 1, 2 } }, { "mwDest", { 1, 2, 3, 4, 5 } }, { "velDest", { 1, 2, 3, 4 } },
    };

    for (const auto& [name, expected] : ids)
    {
        auto* box = dynamic_cast<MyComboBox*> (panel->findPanelChild (name));
        // The assertion protects the loop below from a null box. It leaves the whole test, so the
        // boxes after a missing one are not checked in that run.
        ASSERT_NE (box, nullptr) << name;
        std::vector<int> actual;
        for (int i = 0; i < box->getNumItems(); ++i)
            actual.push_back (box->getItemId (i));
        EXPECT_EQ (actual, expected) << name;
    }

    // Here the id is one more than the number shown, because an item cannot use id 0: id 1 shows
    // "0", id 3 shows "2" and id 25 shows "24". Code that needs the shown number has to subtract
    // one from the value.
    auto& pbRange = combo (Param::pbRange);
    ASSERT_EQ (pbRange.getNumItems(), 25);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_EQ (pbRange.getItemId (i), i + 1);
        EXPECT_EQ (pbRange.getItemText (i), juce::String (i));
    }

    // getItemText takes a position, not an id. For lfoDest, position 2 is the item with id 4.
    EXPECT_EQ (combo (Param::unisonVoice).getItemText (0), "2");
    EXPECT_EQ (combo (Param::unisonVoice).getItemText (1), "4");
    EXPECT_EQ (combo (Param::lfoDest).getItemText (2), "PITCH OSC 2");

    // Picture boxes: the items' texts and pictures; the pulse item follows the width on the oscillators only.
    const auto& lfoWave = dynamic_cast<ComboImageBox&> (combo (Param::lfoWave));
    // Must hold before items 2 and 3 are read by index below.
    ASSERT_EQ (lfoWave.items.size(), 4u);
    EXPECT_EQ (lfoWave.items[3].text, "S&H");
    EXPECT_EQ (lfoWave.items[3].picture, &panel->sampleHoldIcon);
    EXPECT_EQ (lfoWave.items[2].picture, &panel->pulseIcons[0]);
    // A null pointer here keeps the LFO's pulse picture fixed at pulseIcons[0], while osc1Wave
    // points to the whole set and can change its picture with the width.
    EXPECT_EQ (lfoWave.pulseWidthIcons, nullptr);
    EXPECT_EQ (lfoWave.imagePlacement, juce::RectanglePlacement::stretchToFit);
    EXPECT_EQ (panel->osc1Wave->pulseWidthIcons, &panel->pulseIcons);
    EXPECT_EQ (panel->osc1Wave->items[0].picture, &panel->sawIcon);
    EXPECT_EQ (combo (Param::filterType).imagePlacement, juce::RectanglePlacement::onlyReduceInSize);
}

TEST_F (PanelTest, DoubleClickResetsOnlyWhereGiven)
{
    struct Reset { int index; double start; double expected; };
    const Reset resets[] {
        { Param::osc1PW, 0.25, 0.5 }, { Param::subVol, 0, -82 }, { Param::noise, 0, -82 }, { Param::sFilEnv, 0, 1 },
        { Param::sAmpEnv, 0, 1 }, { Param::lfoRate, 4, 2 }, { Param::chorusRate, 4, 2 }, { Param::delayFeed, 1, 0.5 },
        { Param::osc2Semi, 12, 0 }, { Param::fm, 850, 0 },
        // no reset: the value stays
        { Param::cutoff, 0.5, 0.5 }, { Param::delayTime, 3, 3 }, { Param::oscMix, 0.3, 0.3 }, { Param::mainVol, -6, -6 },
        { Param::key, 0.25, 0.25 }, { Param::unisonDetune, 0.09, 0.09 }, { Param::unisonSpread, 0.5, 0.5 },
        { Param::distAmt, 10, 10 }, { Param::phaserFeed, 0.57, 0.57 }, { Param::phaserMix, 0.5, 0.5 },
        { Param::reverbSize, 0.5, 0.5 }, { Param::reverbMix, 0.2, 0.2 },
    };

    for (const auto& reset : resets)
    {
        auto& s = slider (reset.index);
        s.setValue (reset.start, juce::dontSendNotification);
        // The handler is called directly with a hand-made event, so no window or real mouse is
        // needed. The 2 near the end is the number of clicks, and the last argument says that the
        // mouse was not dragged.
        s.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                              1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &s, &s, juce::Time::getCurrentTime(),
                                              {}, juce::Time::getCurrentTime(), 2, false));
        EXPECT_NEAR (s.getValue(), reset.expected, 1e-5) << s.getName();
    }
}

// Drag distance and skew together decide how a knob feels. The distance is how many pixels of
// dragging cover the full range, so a slider at 50 moves five times as fast as one at 250. The
// skew decides how the values are spread over that travel.
TEST_F (PanelTest, DragDistancesAndSkews)
{
    const std::map<juce::String, int> distances {
        { "osc1PW", 75 }, { "osc2PW", 75 }, { "delaySpread", 75 }, { "res", 100 }, { "unisonSpread", 100 },
        { "distAmt", 100 }, { "key", 125 }, { "mwAmt", 175 }, { "velAmt", 175 }, { "mEnvAmt", 200 },
        { "unisonDetune", 200 }, { "oscMix", 150 }, { "reverbMix", 150 }, { "porta", 150 },
        { "osc1Fine", 250 }, { "osc2Semi", 250 }, { "osc2Fine", 250 }, { "cutoff", 250 },
        { "aFilEnv", 50 }, { "sAmpEnv", 50 }, { "dModEnv", 50 },
    };

    // The first pass reads what construction set up, the second what calling setDragSensitivities
    // again leaves behind. Both must agree, so the method has to set absolute distances and not
    // scale the current ones.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Each key has to name an existing slider, because the result of the cast is used
        // directly.
        for (const auto& [name, distance] : distances)
            EXPECT_EQ (dynamic_cast<juce::Slider*> (panel->findPanelChild (name))->getMouseDragSensitivity(), distance) << name;

        panel->setDragSensitivities();
    }

    // JUCE raises the value's share of the range to the power of the skew. Below 1, the low values
    // get more of the travel; above 1, the high values do. Sliders not listed must be linear, with
    // a skew of 1. The figures are rounded to four decimals, hence the tolerance of 1e-4 below.
    const std::map<juce::String, double> skews {
        { "osc1PW", 0.6462 }, { "osc2PW", 0.6462 }, { "subVol", 4.0 }, { "noise", 4.0 }, { "res", 1.0815 },
        { "aFilEnv", 0.3 }, { "dFilEnv", 0.3 }, { "rFilEnv", 0.3 }, { "aAmpEnv", 0.3 }, { "dAmpEnv", 0.3 },
        { "rAmpEnv", 0.3 }, { "aModEnv", 0.3 }, { "dModEnv", 0.3 }, { "sFilEnv", 0.7 }, { "sAmpEnv", 0.7 },
        { "mainVol", 4.0 }, { "porta", 0.4763 }, { "unisonDetune", 0.6402 }, { "distAmt", 0.4307 },
        { "phaserFeed", 2.2698 }, { "chorusRate", 0.5533 }, { "delaySpread", 0.3010 }, { "reverbSize", 1.9434 },
    };

    for (auto* s : panel->sliders)
    {
        const auto found = skews.find (s->getName());
        EXPECT_NEAR (s->getSkewFactor(), found != skews.end() ? found->second : 1.0, 1e-4) << s->getName();
    }

    // Shows where two of the skews come from: they put a chosen value at the middle of the travel.
    // For reverbSize, 0.7 to the power of 1.9434 is about 0.5, so 0.7 sits halfway.
    EXPECT_NEAR (slider (Param::porta).valueToProportionOfLength (70.0), 0.5, 1e-6);
    EXPECT_NEAR (slider (Param::reverbSize).valueToProportionOfLength (0.7), 0.5, 1e-6);
}

// The dynamic casts also accept classes derived from the named one. The typeid comparison is
// stricter: reverbSize must be a plain FixedSlider and none of its subclasses.
TEST_F (PanelTest, SlidersUseTheirClassesPicturesAndStyles)
{
    EXPECT_NE (dynamic_cast<SemiSlider*> (&slider (Param::osc2Semi)), nullptr);
    EXPECT_NE (dynamic_cast<OscMixSlider*> (&slider (Param::oscMix)), nullptr);
    EXPECT_NE (dynamic_cast<TimeSlider*> (&slider (Param::porta)), nullptr);
    EXPECT_NE (dynamic_cast<RhythmSlider*> (&slider (Param::delayTime)), nullptr);
    EXPECT_NE (dynamic_cast<DBSlider*> (&slider (Param::mainVol)), nullptr);
    EXPECT_EQ (typeid (slider (Param::reverbSize)), typeid (FixedSlider));

    // The addresses are compared because the sliders point into the panel's own picture sets.
    // Those sets must therefore stay in place for as long as the sliders may paint.
    EXPECT_EQ (slider (Param::cutoff).images, &panel->knobRingsLarge);
    EXPECT_EQ (slider (Param::lfoRate).images, &panel->knobRingsMedium);
    EXPECT_EQ (slider (Param::sAmpEnv).images, &panel->faderTracks);
    EXPECT_EQ (slider (Param::sAmpEnv).getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider (Param::key).getSliderStyle(), juce::Slider::RotaryVerticalDrag);

    // The two fine-tuning knobs mirror each other: osc1Fine has the upward arc with position 1,
    // osc2Fine the downward arc with position 0. Picture and position must be changed as a pair.
    auto& up = slider (Param::osc1Fine);
    EXPECT_TRUE (up.showMarker);
    EXPECT_EQ (up.markerImage, &panel->fineArcUp);
    EXPECT_EQ (up.markerPosition, 1);
    EXPECT_EQ (slider (Param::osc2Fine).markerImage, &panel->fineArcDown);
    EXPECT_EQ (slider (Param::osc2Fine).markerPosition, 0);

    EXPECT_EQ (slider (Param::cutoff).allowedValues.size(), 9);
    EXPECT_NEAR (slider (Param::cutoff).smallestStep, 0.075f, 1e-6f);    // 0.85 - 0.775
    EXPECT_EQ (slider (Param::osc2Semi).allowedValues.size(), 37);
    // A float 0.001f widened to double is about 0.00100000005, which this comparison would reject.
    EXPECT_DOUBLE_EQ (slider (Param::cutoff).getInterval(), 0.001);     // worked out in double precision

    for (auto* s : panel->sliders)
    {
        EXPECT_FALSE (s->isScrollWheelEnabled()) << s->getName();
        EXPECT_EQ (s->getTextBoxPosition(), juce::Slider::NoTextBox);
    }
}

// The steps build on one another. legato and poly are already off in a fresh panel, so the first
// step mainly shows that lfoMono, in the other group, stays on. Turning poly on then has to switch
// mono off, and turning lfoPoly on has to leave poly alone.
TEST_F (PanelTest, RadioGroupsAreExclusiveAndIndependent)
{
    toggle (Param::mono).setToggle (true, true);
    EXPECT_FALSE (toggle (Param::legato).getToggleState());
    EXPECT_FALSE (toggle (Param::poly).getToggleState());
    EXPECT_TRUE (toggle (Param::lfoMono).getToggleState());

    toggle (Param::poly).setToggle (true, true);
    EXPECT_FALSE (toggle (Param::mono).getToggleState());

    toggle (Param::lfoPoly).setToggle (true, true);
    EXPECT_FALSE (toggle (Param::lfoMono).getToggleState());
    EXPECT_TRUE (toggle (Param::poly).getToggleState());

    // The voice and LFO modes are children of the same panel, where buttons sharing a group id
    // exclude each other, so the two groups need different ids. 0 means no group, which lets sync
    // switch freely.
    EXPECT_EQ (toggle (Param::mono).getRadioGroupId(), 1);
    EXPECT_EQ (toggle (Param::lfoPoly).getRadioGroupId(), 2);
    EXPECT_EQ (toggle (Param::sync).getRadioGroupId(), 0);
}

// Two separate settings are checked: whether a component accepts the focus, and whether a click on
// it asks for the focus. Both must be off on the panel and on each direct child, captions
// included, so that using a control does not take key presses away from whatever holds the focus.
TEST_F (PanelTest, NoChildTakesTheKeyboardFocus)
{
    EXPECT_FALSE (panel->getWantsKeyboardFocus());
    EXPECT_FALSE (panel->getMouseClickGrabsKeyboardFocus());

    for (auto* child : panel->getChildren())
    {
        EXPECT_FALSE (child->getWantsKeyboardFocus()) << child->getName();
        EXPECT_FALSE (child->getMouseClickGrabsKeyboardFocus()) << child->getName();
    }
}

// Gathers the pictures with their expected sizes in one table, then checks them in one loop. The
// table holds pointers into the panel and copies no image.
TEST_F (PanelTest, EveryPictureIsLoadedAtItsSize)
{
    struct Expected { const juce::Image* picture; int width, height; };
    std::vector<Expected> expected {
        { &panel->panelBackground, 644, 377 }, { &panel->toggleLampPressed, 17, 19 },
        { &panel->sawIcon, 18, 12 }, { &panel->sineIcon, 20, 12 }, { &panel->triangleIcon, 20, 12 },
        { &panel->sampleHoldIcon, 19, 13 }, { &panel->fineArcUp, 19, 29 }, { &panel->fineArcDown, 19, 29 },
    };

    const auto addSet = [&expected] (const PictureSet& set, int width, int height)
    {
        // The loop variable has to be a reference, since its address is stored. The address of a
        // copy would be invalid as soon as the loop moved on.
        for (const auto& picture : set)
            expected.push_back ({ &picture, width, height });
    };

    addSet (panel->knobRingsLarge, 49, 51);
    addSet (panel->knobRingsMedium, 40, 44);
    addSet (panel->knobRingsSmall, 38, 40);
    addSet (panel->faderTracks, 12, 67);
    addSet (panel->comboBackgroundsWide, 92, 21);
    addSet (panel->comboBackgroundsMedium, 70, 21);
    addSet (panel->comboBackgroundsSmall, 52, 21);

    for (size_t i = 0; i < panel->pulseIcons.size(); ++i)
        expected.push_back ({ &panel->pulseIcons[i], 21, 12 });

    for (size_t i = 0; i < panel->toggleLamps.size(); ++i)
    {
        // Lamps 0 and 3 measure 17 by 19, the same as the pressed lamp. The others are two pixels
        // larger each way, so drawing code cannot assume one size for the whole set.
        const auto plain = i == 0 || i == 3;
        expected.push_back ({ &panel->toggleLamps[i], plain ? 17 : 19, plain ? 19 : 21 });
    }

    for (const auto& e : expected)
    {
        ASSERT_TRUE (e.picture->isValid());
        EXPECT_EQ (e.picture->getWidth(), e.width);
        EXPECT_EQ (e.picture->getHeight(), e.height);
    }

    // The range arcs: blue, on the half of the ring their knob's notches cover.
    const auto blueAt = [] (const juce::Image& arc, int x, int y)
    {
        // Accepts a pixel that is more than half opaque and clearly bluer than red, which leaves
        // room for softened edges: with red at 100, blue must be at least 161. The sum is worked
        // out as an int, so a bright red value does not wrap round.
        const auto c = arc.getPixelAt (x, y);
        return c.getAlpha() > 128 && c.getBlue() > c.getRed() + 60;
    };

    EXPECT_TRUE (blueAt (panel->fineArcUp, 1, 2));       // the top, at the knob's centre line
    EXPECT_TRUE (blueAt (panel->fineArcUp, 15, 18));     // the right
    EXPECT_FALSE (blueAt (panel->fineArcUp, 10, 18));    // never inside the ring
    // The arcs are 19 pixels wide and mirror each other, so x becomes 18 - x: the points at 1 and
    // 15 in the upward arc are looked for at 17 and 3 here.
    EXPECT_TRUE (blueAt (panel->fineArcDown, 17, 2));
    EXPECT_TRUE (blueAt (panel->fineArcDown, 3, 18));    // the left
}

//==============================================================================
class StoredAssignments : public PanelDataTest
{
protected:
    // The map runs from controller to parameter, so finding a parameter's controllers means
    // scanning all of it. Several controllers may drive one parameter, hence a set; an empty set
    // means that nothing is bound.
    static std::set<int> controllersOf (int parameterIndex)
    {
        std::set<int> controllers;
        for (int c = 0; c < kNumMidiControllers; ++c)
            if (midiControllerMap[(size_t) c].load() == parameterIndex)
                controllers.insert (c);
        return controllers;
    }
};

TEST_F (StoredAssignments, PanelBindsStoredControllersAndSkipsForeignOnes)
{
    // The document must be in place before the panel is built, because construction applies the
    // bindings. Only cutoff and reverbMix carry a usable name and number; the spaces around 91 are
    // accepted.
    usersMasterXml = juce::parseXML ("<users><midiAssignments cutoff=\"74\" res=\"-1\" noSuchKnob=\"12\""
                                     " delayMix=\"abc\" fm=\"128\" reverbMix=\" 91 \" Cutoff=\"75\"/></users>");
    SynthComponent panel (&owner);

    // The set must be exactly { 74 }. If names were matched without regard to case, the "Cutoff"
    // entry would bring in 75 as well.
    EXPECT_EQ (controllersOf (Param::cutoff), std::set<int> ({ 74 }));
    EXPECT_EQ (controllersOf (Param::reverbMix), std::set<int> ({ 91 }));
    EXPECT_TRUE (controllersOf (Param::res).empty());
    EXPECT_TRUE (controllersOf (Param::fm).empty());
    EXPECT_TRUE (controllersOf (Param::delayMix).empty());

    // A name that is no identifier, or a value that is no controller number,
    // binds nothing: before, both drove osc1On.
    EXPECT_TRUE (controllersOf (Param::osc1On).empty());
    // Controller 12 came with an unknown name, and 0 is what JUCE's plain number conversion makes
    // of "abc". Both must keep -1, the mark for an unbound controller.
    EXPECT_EQ (midiControllerMap[12].load(), -1);
    EXPECT_EQ (midiControllerMap[0].load(), -1);
    // Applying stored bindings must not leave the panel waiting to learn a new one.
    EXPECT_FALSE (midiLearnArmed.load());

    // Nothing is written back.
    EXPECT_FALSE (usersMasterFile.existsAsFile());
}

// Spaces around the number and leading zeros are accepted, so " 7 " gives 7 and "0000001" gives 1.
// Signs, fractions, trailing letters and empty text give -1. The last case is too large for a
// 32-bit int and has to be rejected, not cut down to some other number.
TEST_F (StoredAssignments, ControllerNumbersAreWholeNumbersUpTo127)
{
    struct Case { const char* text; int controller; };
    const Case cases[] { { "0", 0 }, { "127", 127 }, { "074", 74 }, { " 7 ", 7 }, { "128", -1 }, { "-1", -1 },
                         { "", -1 }, { "abc", -1 }, { "7.5", -1 }, { "+5", -1 }, { "12a", -1 }, { "0000001", 1 },
                         { "99999999999", -1 } };

    for (const auto& c : cases)
        EXPECT_EQ (parseStoredController (c.text), c.controller) << c.text;

    // With no stored assignments to read, a null argument is accepted and the result is 0.
    EXPECT_EQ (applyStoredMidiAssignments (nullptr), 0);
}

// Binds controller 21 between the building of two panels. The second panel must leave that binding
// alone, so construction may not clear the shared map or put it back to its stored state each
// time.
TEST_F (StoredAssignments, LaterPanelsKeepBindingsLearntMeanwhile)
{
    SynthComponent first (&owner);

    // Learning needs both the parameter and the armed flag set before completeMidiLearn reports
    // the controller that moved.
    midiLearnParameter = Param::res;
    midiLearnArmed = true;
    completeMidiLearn (21, false);

    // The first panel is still alive here, so both share the one controller map.
    SynthComponent second (&owner);
    EXPECT_EQ (midiControllerMap[21].load(), Param::res);
}

} // namespace
} // namespace tonequill::test
