// The time updater: its name, the length it waits for, the updates it asks
// for until the film's end, an early update when woken, and a prompt stop.

#include <gtest/gtest.h>
#include "lessons/help/TimeUpdater.h"

using namespace tonequill;

namespace
{
    /** Counts the updates the thread asks for, on the message thread. */
    struct CountingUpdate : juce::AsyncUpdater
    {
        int updates = 0;
        void handleAsyncUpdate() override { ++updates; }
    };

    template <typename Condition>
    bool pumpUntil (Condition condition, int milliseconds = 5000)
    {
        for (int waited = 0; waited < milliseconds && ! condition(); waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return condition();
    }

    constexpr int kLongInterval = 60 * 1000;    // no regular update comes within a test

    class TimeUpdaterTest : public ::testing::Test
    {
    protected:
        std::shared_ptr<VideoStatus> status = std::make_shared<VideoStatus>();
        CountingUpdate update;
        std::atomic<bool> lengthKnown { false };
    };
}

TEST_F (TimeUpdaterTest, WaitsForTheLengthThenSaysSoOnce)
{
    TimeUpdater updater (status, update, lengthKnown, kLongInterval);
    EXPECT_EQ (updater.getThreadName(), juce::String ("Time Updater"));

    updater.startIfStopped();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (350);
    EXPECT_FALSE (lengthKnown);
    EXPECT_EQ (update.updates, 0);
    EXPECT_TRUE (updater.isThreadRunning()) << "it keeps polling while the length is not known";

    status->duration = 4.0;
    ASSERT_TRUE (pumpUntil ([&] { return update.updates > 0; }));
    EXPECT_TRUE (lengthKnown);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (update.updates, 1);
}

TEST_F (TimeUpdaterTest, AWakeGivesAnUpdateAndTheEndEndsIt)
{
    status->duration = 4.0;
    TimeUpdater updater (status, update, lengthKnown, kLongInterval);
    updater.startIfStopped();
    ASSERT_TRUE (pumpUntil ([&] { return update.updates == 1; }));

    // Before the end every wake is an update, and the thread goes on.
    status->position = 2.0;
    updater.wake();
    ASSERT_TRUE (pumpUntil ([&] { return update.updates == 2; }));
    juce::Thread::sleep (50);
    EXPECT_TRUE (updater.isThreadRunning());

    // At the end one more update, and the thread is done.
    status->position = 4.0;
    updater.wake();
    ASSERT_TRUE (pumpUntil ([&] { return update.updates == 3; }));
    EXPECT_TRUE (pumpUntil ([&] { return ! updater.isThreadRunning(); }));

    // Started again (after a slider move or a restart), it says the length again.
    status->position = 1.0;
    lengthKnown = false;
    updater.startIfStopped();
    EXPECT_TRUE (pumpUntil ([&] { return lengthKnown && update.updates == 4; }));
}

TEST_F (TimeUpdaterTest, StopsPromptlyWhileWaiting)
{
    for (const double duration : { 0.0, 4.0 })    // polling for the length, and waiting between updates
    {
        status->duration = duration;
        TimeUpdater updater (status, update, lengthKnown, kLongInterval);
        updater.startIfStopped();
        juce::Thread::sleep (150);

        const auto before = juce::Time::getMillisecondCounterHiRes();
        updater.stop();
        EXPECT_FALSE (updater.isThreadRunning());
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 2000.0) << "duration " << duration;
    }
}
