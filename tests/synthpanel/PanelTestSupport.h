#pragma once

// A synth panel on the program's look-and-feel with a recording engine,
// for the panel's tests. The controller table starts empty for each test.

#include <gtest/gtest.h>
#include "FakeSynthOwner.h"
#include "TemporaryDataFolders.h"
#include "engine/midi/MidiLearn.h"
#include "synthpanel/SynthComponent.h"
#include "ui/lookandfeel/SynthLookAndFeel.h"

namespace tonequill::test
{

class PanelTest : public ::testing::Test
{
protected:
    SynthLookAndFeel lookAndFeel;
    FakeSynthOwner owner;
    std::unique_ptr<SynthComponent> panel;

    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        clearMidiControllerMap();
        panel = std::make_unique<SynthComponent> (&owner);
    }

    void TearDown() override
    {
        panel.reset();
        clearMidiControllerMap();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** Lets asynchronous notifications and the panel's timer run. */
    static void pump (int milliseconds = 40)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    FixedSlider& slider (int index) { return *panel->getSlider (index); }
    MyComboBox& combo (int index)   { return *panel->getComboBox (index); }
    MyButton& toggle (int index)    { return *panel->getToggle (index); }

    /** The last value the engine received for a parameter, or NaN. */
    float lastSent (int index) const
    {
        for (auto it = owner.parametersSet.rbegin(); it != owner.parametersSet.rend(); ++it)
            if (it->first == index)
                return it->second;

        return std::numeric_limits<float>::quiet_NaN();
    }

    /** Binds a controller to a parameter as a learn would. */
    static void bindController (int controller, int parameterIndex)
    {
        midiLearnParameter = parameterIndex;
        midiLearnArmed = true;
        completeMidiLearn (controller, false);
    }

    /** A controller message through the audio-thread entry, then the message thread's turn. */
    void sendController (int controller, int value)
    {
        panel->handleMidiController (controller, value);
        panel->applyPendingController();
        pump (20);
    }
};

/** Panels built by the test itself, over temporary data folders (for what
    the panel reads from or saves into the settings file). */
class PanelDataTest : public TemporaryDataFolders
{
protected:
    SynthLookAndFeel lookAndFeel;
    FakeSynthOwner owner;

    void SetUp() override
    {
        TemporaryDataFolders::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        clearMidiControllerMap();
    }

    void TearDown() override
    {
        clearMidiControllerMap();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        TemporaryDataFolders::TearDown();
    }
};

} // namespace tonequill::test
