/*
 * Checks that MIDI learn keeps two places in step: the controller table in memory, which changes
 * at once, and the settings XML, which changes when pending assignments are flushed. Each test
 * arms and completes a learn through global state, usually flushes as the message thread would,
 * then reads back both the table and the file. Since that state outlives a single test, the
 * fixture clears the table before and after each one.
 */
#include <gtest/gtest.h>
#include "TemporaryDataFolders.h"
#include "engine/midi/MidiLearn.h"
#include "engine/parameters/SynthParameters.h"

using namespace tonequill;

namespace
{
    class MidiLearnTest : public test::TemporaryDataFolders
    {
    protected:
        void SetUp() override
        {
            TemporaryDataFolders::SetUp();
            clearMidiControllerMap();
            ASSERT_TRUE (createSettingsFile());
        }

        void TearDown() override
        {
            // An assignment still pending here would otherwise be picked up by the next test's
            // flush.
            flushPendingMidiAssignments();
            clearMidiControllerMap();
            TemporaryDataFolders::TearDown();
        }

        // Performs arming and completion in one step. The parameter travels through the global
        // midiLearnParameter, so it must be set before completeMidiLearn runs; save = false binds
        // without queuing a write.
        static void learn (int parameter, int controller, bool save = true)
        {
            midiLearnArmed = true;
            midiLearnParameter = parameter;
            completeMidiLearn (controller, save);
        }

        static juce::String storedFile() { return usersMasterFile.loadFileAsString(); }

        // Returns a copy because the child element belongs to root, which is destroyed on return.
        // The result is null when the file does not parse or has no midiAssignments element.
        static std::unique_ptr<juce::XmlElement> storedAssignments()
        {
            auto root = juce::XmlDocument::parse (usersMasterFile);
            if (root == nullptr || root->getChildByName ("midiAssignments") == nullptr)
                return nullptr;
            return std::make_unique<juce::XmlElement> (*root->getChildByName ("midiAssignments"));
        }
    };
}

TEST_F (MidiLearnTest, ALearnFromTheAudioThreadReachesTheFileOnlyWhenFlushed)
{
    const auto before = storedFile();
    learn (Param::cutoff, 74);

    EXPECT_EQ (midiControllerMap[74].load(), Param::cutoff);   // the table changes at once
    EXPECT_FALSE (midiLearnArmed.load());
    EXPECT_EQ (storedFile(), before);                          // the file waits for the message thread

    EXPECT_TRUE (flushPendingMidiAssignments());
    auto stored = storedAssignments();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getIntAttribute ("cutoff", -1), 74);
    // The first flush used up the pending change, so a second has nothing to write and returns
    // false.
    EXPECT_FALSE (flushPendingMidiAssignments());
}

TEST_F (MidiLearnTest, RelearningAControllerMovesItsBinding)
{
    learn (Param::cutoff, 74);
    learn (Param::res, 74);
    flushPendingMidiAssignments();

    EXPECT_EQ (midiControllerMap[74].load(), Param::res);
    EXPECT_EQ (findControllerForParameter (Param::cutoff), -1);

    auto stored = storedAssignments();
    ASSERT_NE (stored, nullptr);
    EXPECT_FALSE (stored->hasAttribute ("cutoff"));
    EXPECT_EQ (stored->getIntAttribute ("res", -1), 74);

    // A parameter learnt on a second controller keeps its first in the table;
    // the file holds the last one saved.
    learn (Param::res, 71);
    flushPendingMidiAssignments();
    // Controllers 71 and 74 both drive res now, and the reverse lookup reports 71.
    EXPECT_EQ (findControllerForParameter (Param::res), 71);
    EXPECT_EQ (midiControllerMap[74].load(), Param::res);
    EXPECT_EQ (storedAssignments()->getIntAttribute ("res", -1), 71);
}

TEST_F (MidiLearnTest, RemovingDeletesTheAttributeAndKeepsTheElement)
{
    learn (Param::mainVol, 7);
    flushPendingMidiAssignments();

    // No flush follows: the removal has to be in the file by the time storedAssignments reads it.
    removeMidiAssignment (Param::mainVol);

    EXPECT_EQ (midiControllerMap[7].load(), -1);
    auto stored = storedAssignments();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getNumAttributes(), 0);
}

TEST_F (MidiLearnTest, LoadingStoredBindingsWritesNothing)
{
    const auto before = storedFile();
    learn (Param::delayMix, 12, false);

    EXPECT_EQ (midiControllerMap[12].load(), Param::delayMix);
    EXPECT_FALSE (flushPendingMidiAssignments());
    EXPECT_EQ (storedFile(), before);
}
