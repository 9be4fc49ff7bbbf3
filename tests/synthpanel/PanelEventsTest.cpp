// Edits reaching the engine with their side effects, and MIDI controllers
// moving the panel's controls through the one-slot mailbox.

#include <thread>
#include "AllocationCounter.h"
#include "PanelTestSupport.h"
#include "../ui/UiTestHelpers.h"
#include "synthpanel/ControllerMapping.h"

namespace tonequill::test
{
namespace
{

// The number has no effect by itself: each test that uses it first binds it to the cutoff.
constexpr int kCutoffController = 74;

// Sends press and release straight to the button at the same point, so the toggle goes through its
// own mouse handling instead of being set from code.
void click (MyButton& button)
{
    button.mouseDown (makeMouseEvent (button, { 8.0f, 8.0f }));
    button.mouseUp (makeMouseEvent (button, { 8.0f, 8.0f }));
}

//==============================================================================
TEST_F (PanelTest, EditsReachTheEngineAndTheUsersPatch)
{
    // Synchronous notification means the owner has recorded the values before the checks, with no
    // need to run the message loop.
    slider (Param::cutoff).setValue (0.5, juce::sendNotificationSync);
    combo (Param::filterType).setSelectedId (3, juce::sendNotificationSync);
    toggle (Param::sync).setToggle (true, true);

    EXPECT_FLOAT_EQ (lastSent (Param::cutoff), 0.5f);
    EXPECT_EQ (lastSent (Param::filterType), 3.0f);
    EXPECT_EQ (lastSent (Param::sync), 1.0f);
    EXPECT_FLOAT_EQ (panel->userValues[Param::cutoff], 0.5f);
    EXPECT_EQ (panel->userValues[Param::filterType], 3.0f);
    EXPECT_EQ (panel->userValues[Param::sync], 1.0f);

    // While the target is shown the engine still hears edits, the user's patch keeps its values.
    panel->showingTarget = 1;
    slider (Param::cutoff).setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (lastSent (Param::cutoff), 0.25f);
    EXPECT_FLOAT_EQ (panel->userValues[Param::cutoff], 0.5f);
}

TEST_F (PanelTest, VelocityDestinationColoursTheKeyboard)
{
    // The whole history is compared, so a missing, extra or reordered call fails: destination 3
    // must report true once, and then 1 must report false once.
    combo (Param::velDest).setSelectedId (3, juce::sendNotificationSync);
    combo (Param::velDest).setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (owner.velocityColouring, std::vector<bool> ({ true, false }));
}

TEST_F (PanelTest, PulseWidthPicksTheOscillatorsPulseIcon)
{
    struct Case { int index; float width; int icon; };
    // Icon 2 stands for the narrow widths 0.12 and 0.19, 1 for 0.25, and 0 for both 0.0 and 0.5.
    // The first three cases run on one box, so the icon must also change back.
    const Case cases[] { { Param::osc1PW, 0.12f, 2 }, { Param::osc1PW, 0.0f, 0 }, { Param::osc1PW, 0.25f, 1 },
                         { Param::osc2PW, 0.5f, 0 }, { Param::osc2PW, 0.19f, 2 } };

    for (const auto& c : cases)
    {
        panel->updatePulseWidthIcon (c.index, c.width);
        const auto* box = c.index == Param::osc1PW ? panel->osc1Wave : panel->osc2Wave;
        EXPECT_EQ (box->pulseWidthIconIndex, c.icon) << c.width;
    }

    // The cases above call the update directly; this one checks that moving the slider leads to it
    // as well.
    slider (Param::osc2PW).setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (panel->osc2Wave->pulseWidthIconIndex, 1);
}

TEST_F (PanelTest, VoiceModesSetTheVoiceCount)
{
    auto& voices = combo (Param::voiceCount);

    // Entering poly moves the count to 2, the lowest it offers, since item 1 is disabled there.
    // The 4 chosen next is remembered in polyVoiceCount.
    click (toggle (Param::poly));
    pump();
    EXPECT_EQ (voices.getSelectedId(), 2);
    EXPECT_FALSE (voices.isItemEnabled (1));
    voices.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (panel->polyVoiceCount, 4);

    // Forgets what poly sent, so the values checked below can only come from the switch to mono.
    owner.parametersSet.clear();
    click (toggle (Param::mono));
    pump();

    EXPECT_TRUE (toggle (Param::mono).getToggleState());
    EXPECT_FALSE (toggle (Param::poly).getToggleState());
    EXPECT_EQ (voices.getSelectedId(), 1);
    // Mono turns the choice round: ids 2 to 6 are disabled and only 1 is left.
    for (int id = 2; id <= 6; ++id)
        EXPECT_FALSE (voices.isItemEnabled (id));
    EXPECT_TRUE (voices.isItemEnabled (1));

    EXPECT_EQ (lastSent (Param::mono), 1.0f);
    EXPECT_EQ (lastSent (Param::poly), 0.0f);
    EXPECT_EQ (lastSent (Param::voiceCount), 1.0f);
    EXPECT_EQ (panel->polyVoiceCount, 4);   // mono's count is not the poly count

    click (toggle (Param::legato));
    pump();
    EXPECT_FALSE (toggle (Param::mono).getToggleState());
    EXPECT_EQ (lastSent (Param::mono), 0.0f);

    // Poly again restores the count last chosen in poly.
    click (toggle (Param::poly));
    pump();
    EXPECT_EQ (voices.getSelectedId(), 4);
    EXPECT_EQ (lastSent (Param::voiceCount), 4.0f);
    EXPECT_EQ (lastSent (Param::legato), 0.0f);
}

TEST_F (PanelTest, LfoModesAreExclusiveWithoutTheirPartnersReporting)
{
    owner.parametersSet.clear();
    // There is no pump after this click: the partner must already be off when the click returns.
    click (toggle (Param::lfoPoly));

    EXPECT_TRUE (toggle (Param::lfoPoly).getToggleState());
    EXPECT_FALSE (toggle (Param::lfoMono).getToggleState());
    EXPECT_EQ (lastSent (Param::lfoPoly), 1.0f);
}

//==============================================================================
TEST (ControllerMapping, ScanSkewAndBands)
{
    const juce::Array<float> notches { 0.0f, 0.5f, 1.0f };
    // The ends of the controller's range give the slider's ends whatever the skew. In between, the
    // travel is raised to 1 / skew: 64 / 127 is about 0.504, and with skew 0.4763 that gives about
    // 0.237, or 71 of 300.
    EXPECT_FLOAT_EQ (controllerToSliderValue (0, -82.0, 6.0, 4.0), -82.0f);
    EXPECT_FLOAT_EQ (controllerToSliderValue (127, -82.0, 6.0, 4.0), 6.0f);
    EXPECT_NEAR (controllerToSliderValue (64, 0.0, 300.0, 0.4763), 300.0f * std::pow (64.0f / 127.0f, 1.0f / 0.4763f), 0.01f);

    // The arguments are the controller's value, that value scaled to the slider, the notches, the
    // step and where the slider is now. Controller values 127 and 0 go to the end notches even
    // when the scaled value says otherwise, so the ends can always be reached.
    EXPECT_FLOAT_EQ (snapControllerValue (127, 0.2f, notches, 0.01f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ (snapControllerValue (0, 0.9f, notches, 0.01f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ (snapControllerValue (40, 0.3f, notches, 0.01f, 0.0f), 0.0f);   // stays
    EXPECT_FLOAT_EQ (snapControllerValue (70, 0.55f, notches, 0.01f, 0.0f), 0.5f);  // passed on the way up
    EXPECT_FLOAT_EQ (snapControllerValue (50, 0.4f, notches, 0.01f, 1.0f), 0.5f);   // passed on the way down
    EXPECT_FLOAT_EQ (snapControllerValue (64, 0.495f, notches, 0.01f, 0.0f), 0.5f); // within a step

    // The results fit value * count / 127, rounded down and capped at the last item: 42 * 3 / 127
    // is 0.99 and gives 0, 43 gives 1.02 and so 1, and 127 would give 3 but is held at 2. An empty
    // list gives -1.
    EXPECT_EQ (controllerToItemIndex (0, 3), 0);
    EXPECT_EQ (controllerToItemIndex (42, 3), 0);
    EXPECT_EQ (controllerToItemIndex (43, 3), 1);
    EXPECT_EQ (controllerToItemIndex (127, 3), 2);
    EXPECT_EQ (controllerToItemIndex (64, 0), -1);
}

TEST_F (PanelTest, CutoffFollowsAControllerThroughItsNotches)
{
    bindController (kCutoffController, Param::cutoff);

    struct Step { int value; float expected; };
    // Each step starts from where the one before left the slider, so the order matters. With a top
    // of 0.96, 64 scales to about 0.484 and stays at 0.38, while 66 scales to about 0.499 and
    // counts as having reached 0.5. The drop from 127 to 60 scales to about 0.454 but lands on
    // 0.85, the first notch passed on the way down, not on the one nearest to 0.454.
    const Step steps[] { { 0, 0.0f }, { 64, 0.38f }, { 65, 0.38f }, { 66, 0.5f }, { 100, 0.67f },
                         { 127, 0.96f }, { 60, 0.85f } };

    for (const auto& step : steps)
    {
        sendController (kCutoffController, step.value);
        EXPECT_NEAR (slider (Param::cutoff).getValue(), step.expected, 1e-6) << step.value;
        EXPECT_NEAR (panel->userValues[Param::cutoff], step.expected, 1e-6f) << step.value;
    }

    EXPECT_NEAR (lastSent (Param::cutoff), 0.85f, 1e-6f);
}

TEST_F (PanelTest, WithoutNotchesAControllerSetsTheScaledValue)
{
    // With snapping off, 64 gives 0.96 * 64 / 127, about 0.484, where the notched slider in the
    // test above stops at 0.38.
    for (auto* s : panel->sliders)
        s->snapToAllowedValues = false;

    bindController (kCutoffController, Param::cutoff);
    sendController (kCutoffController, 64);
    EXPECT_NEAR (slider (Param::cutoff).getValue(), 0.484, 1e-6);

    // A skewed slider follows its drawn travel: half-way on porta is its 70 ms mid-point.
    bindController (20, Param::porta);
    sendController (20, 127);
    EXPECT_NEAR (slider (Param::porta).getValue(), 300.0, 1e-6);
    sendController (20, 0);
    EXPECT_NEAR (slider (Param::porta).getValue(), 0.0, 1e-6);
}

TEST_F (PanelTest, ControllerBandsSelectOnlyEnabledVoiceCounts)
{
    bindController (30, Param::voiceCount);
    auto& voices = combo (Param::voiceCount);

    // Clears the selection silently before each message, so a band whose item is disabled reads
    // back as 0 instead of the previous choice.
    const auto selectedFor = [&] (int value)
    {
        voices.setSelectedId (0, juce::dontSendNotification);
        sendController (30, value);
        return voices.getSelectedId();
    };

    click (toggle (Param::poly));
    pump();

    struct Band { int value; int id; };
    // Six items share the range, about 21.2 values each. Values up to 21 fall on item 1, which
    // poly disables, so nothing is selected; 22 * 6 / 127 is 1.04 and picks the second item. The
    // values are the two edges of each band.
    const Band poly[] { { 0, 0 }, { 21, 0 }, { 22, 2 }, { 42, 2 }, { 43, 3 }, { 63, 3 }, { 64, 4 }, { 84, 4 },
                        { 85, 5 }, { 105, 5 }, { 106, 6 }, { 127, 6 } };

    for (const auto& band : poly)
        EXPECT_EQ (selectedFor (band.value), band.id) << band.value;

    click (toggle (Param::mono));
    pump();

    // The bands stay where they were, because disabled items still take up their share; now only
    // the first one selects anything.
    const Band mono[] { { 0, 1 }, { 21, 1 }, { 22, 0 }, { 127, 0 } };

    for (const auto& band : mono)
        EXPECT_EQ (selectedFor (band.value), band.id) << band.value;
}

TEST_F (PanelTest, ControllersTurnRadioTogglesOnAndOthersByThreshold)
{
    bindController (40, Param::poly);
    bindController (41, Param::sync);
    bindController (42, Param::lfoPoly);

    // Starts from mono so that poly has a partner to switch off; the clearing below then leaves
    // only what the controller causes.
    toggle (Param::mono).setToggle (true, true);
    owner.parametersSet.clear();

    // Even value 0 turns a mode on: the modes exclude each other, so a controller can only choose
    // one, not switch it off.
    sendController (40, 0);
    EXPECT_TRUE (toggle (Param::poly).getToggleState());
    EXPECT_FALSE (toggle (Param::mono).getToggleState());
    EXPECT_FALSE (toggle (Param::legato).getToggleState());
    EXPECT_EQ (lastSent (Param::poly), 1.0f);
    EXPECT_EQ (lastSent (Param::mono), 0.0f);

    // Sync stands alone and follows the value: 65 is the lowest that turns it on, and 64 already
    // turns it off.
    sendController (41, 65);
    EXPECT_TRUE (toggle (Param::sync).getToggleState());
    sendController (41, 64);
    EXPECT_FALSE (toggle (Param::sync).getToggleState());
    EXPECT_EQ (lastSent (Param::sync), 0.0f);

    sendController (42, 3);
    EXPECT_TRUE (toggle (Param::lfoPoly).getToggleState());
    EXPECT_FALSE (toggle (Param::lfoMono).getToggleState());
}

TEST_F (PanelTest, LockedHiddenOrUnboundControlsIgnoreControllers)
{
    bindController (kCutoffController, Param::cutoff);
    bindController (50, Param::osc1Semi);   // a parameter without a control
    // Set without notification, so that parametersSet is still empty for the check further down
    // that no refused message reached the engine.
    slider (Param::cutoff).setValue (0.25, juce::dontSendNotification);

    for (int lock : { 1, 2 })
    {
        slider (Param::cutoff).lockState = lock;
        sendController (kCutoffController, 127);
        EXPECT_NEAR (slider (Param::cutoff).getValue(), 0.25, 1e-6) << lock;
    }

    slider (Param::cutoff).lockState = 0;
    slider (Param::cutoff).setVisible (false);
    sendController (kCutoffController, 127);
    EXPECT_NEAR (slider (Param::cutoff).getValue(), 0.25, 1e-6);

    // The pair (-1, -1) means an empty mailbox. A refused message must not stay there, or it would
    // move the slider once the control is free again.
    EXPECT_EQ (panel->getPendingController(), std::make_pair (-1, -1));

    sendController (50, 100);
    sendController (51, 100);       // bound to nothing
    // These numbers lie outside the 0 to 127 of MIDI controllers, on both sides, and must be
    // turned away before they are used as an index into the map.
    panel->handleMidiController (128, 100);
    panel->handleMidiController (-1, 100);
    EXPECT_EQ (panel->getPendingController(), std::make_pair (-1, -1));
    EXPECT_TRUE (owner.parametersSet.empty());

    // The same message now works, which shows that the lock and the hiding stopped it before, not
    // a missing binding.
    slider (Param::cutoff).setVisible (true);
    sendController (kCutoffController, 127);
    EXPECT_NEAR (slider (Param::cutoff).getValue(), 0.96, 1e-6);
}

TEST_F (PanelTest, ControllersAreDroppedWhileTheTargetIsShown)
{
    bindController (kCutoffController, Param::cutoff);
    panel->showingTarget = 1;
    sendController (kCutoffController, 127);
    EXPECT_DOUBLE_EQ (slider (Param::cutoff).getValue(), 0.0);

    panel->showingTarget = 0;
    // Leaving the target view and emptying the mailbox by hand must change nothing: the message
    // was dropped when it came, not kept for later.
    panel->applyPendingController();
    pump();
    EXPECT_DOUBLE_EQ (slider (Param::cutoff).getValue(), 0.0);
}

TEST_F (PanelTest, MailboxKeepsOnlyTheLastPair)
{
    bindController (kCutoffController, Param::cutoff);
    bindController (21, Param::res);

    // Two messages arrive with no apply between them. The second overwrites the first, so the
    // cutoff never moves although its controller sent 127.
    panel->handleMidiController (kCutoffController, 127);
    panel->handleMidiController (21, 127);
    EXPECT_EQ (panel->getPendingController(), std::make_pair (21, 127));

    // The second call must find the mailbox already emptied by the first and do nothing.
    panel->applyPendingController();
    panel->applyPendingController();
    pump();

    EXPECT_DOUBLE_EQ (slider (Param::cutoff).getValue(), 0.0);
    EXPECT_NEAR (slider (Param::res).getValue(), 0.951, 1e-6);
}

TEST_F (PanelTest, PairsCrossFromAnotherThreadWhole)
{
    // Two controllers that each only ever send one value: a number joined to
    // the other's value would move a knob to the wrong end.
    bindController (kCutoffController, Param::cutoff);
    bindController (21, Param::res);
    // Without snapping, a wrongly joined pair shows up as it is and can't be hidden by a notch.
    slider (Param::cutoff).snapToAllowedValues = false;
    slider (Param::res).snapToAllowedValues = false;
    // Res starts at the value its controller sends, and cutoff is already at 0, so every sample
    // must show the same two values, even those taken before the first message.
    slider (Param::res).setValue (0.951, juce::dontSendNotification);

    std::atomic<bool> done { false };
    std::thread audio ([this, &done] {
        for (int i = 0; i < 20000; ++i)
        {
            // These two pairs are the only valid ones. A mix of controller 74 with 127 would throw
            // the cutoff to its top, and 21 with 0 would drop res to its bottom.
            panel->handleMidiController (kCutoffController, 0);
            panel->handleMidiController (21, 127);
        }
        done = true;
    });

    // Samples alternate between cutoff and res. They are only collected here and checked after the
    // join, because a failing ASSERT returns from the test, and destroying a thread that is still
    // joinable ends the program.
    std::vector<float> seen;
    while (! done.load())
    {
        panel->applyPendingController();
        seen.push_back ((float) slider (Param::cutoff).getValue());
        seen.push_back ((float) slider (Param::res).getValue());
    }

    audio.join();
    // The last pair may have been posted after the loop's final apply, so the mailbox is emptied
    // once more.
    panel->applyPendingController();
    pump();

    for (size_t i = 0; i < seen.size(); i += 2)
    {
        ASSERT_EQ (seen[i], 0.0f);
        ASSERT_NEAR (seen[i + 1], 0.951f, 1e-6f);
    }

    EXPECT_NEAR (slider (Param::res).getValue(), 0.951, 1e-6);
}

TEST_F (PanelTest, TheAudioThreadsEntryAllocatesNothing)
{
    bindController (kCutoffController, Param::cutoff);
    midiLearnParameter = Param::res;
    midiLearnArmed = true;

    // Starts at 1, so the test can't pass unless the thread really stored its count.
    std::size_t allocations = 1;
    std::thread audio ([this, &allocations] {
        // Counting begins inside the thread, which leaves out what starting the thread allocates.
        ScopedAllocationCount count;
        panel->handleMidiController (21, 100);              // completes the learn
        panel->handleMidiController (kCutoffController, 64);
        panel->handleMidiController (99, 64);               // bound to nothing
        allocations = count.getCount();
    });
    // The join must come before the count is read, since it is a plain variable written by the
    // other thread.
    audio.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (midiControllerMap[21].load(), Param::res);
    // The learning message was replaced in the mailbox by the cutoff's, and the unbound controller
    // 99 left that pair in place.
    EXPECT_EQ (panel->getPendingController(), std::make_pair (kCutoffController, 64));
    // The learn only noted its binding for saving; flushing it here keeps it from being left over
    // when the test ends.
    flushPendingMidiAssignments();
}

//==============================================================================
class PanelMidiLearn : public PanelDataTest
{
protected:
    void SetUp() override
    {
        PanelDataTest::SetUp();
        // An empty users document gives the binding somewhere to be written and makes sure that no
        // midiAssignments element exists beforehand.
        usersMasterXml = juce::parseXML ("<users/>");
    }
};

TEST_F (PanelMidiLearn, TheLearningControllerAlreadyMovesItsControlAndIsSavedLater)
{
    SynthComponent panel (&owner);
    midiLearnParameter = Param::res;
    midiLearnArmed = true;

    // One message does both jobs: it binds controller 21 to res, ends the learning and is then
    // treated as a normal move of the new control.
    panel.handleMidiController (21, 127);
    EXPECT_EQ (midiControllerMap[21].load(), Param::res);
    EXPECT_FALSE (midiLearnArmed.load());
    EXPECT_EQ (usersMasterXml->getChildByName ("midiAssignments"), nullptr);   // not on the audio thread

    // The panel's timer applies the value and writes the binding on the message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (80);

    EXPECT_NEAR (panel.getSlider (Param::res)->getValue(), 0.951, 1e-6);
    auto* assignments = usersMasterXml->getChildByName ("midiAssignments");
    ASSERT_NE (assignments, nullptr);
    // The parameter's name is the attribute and the controller's number its value; the -1 default
    // makes a missing attribute fail the check.
    EXPECT_EQ (assignments->getIntAttribute ("res", -1), 21);
    EXPECT_TRUE (usersMasterFile.existsAsFile());
}

} // namespace
} // namespace tonequill::test
