// Usage statistics against the local web service: the destination's
// batches, retry periods, event store and shutdown, and the consent that
// every event and every start needs.

#include <gtest/gtest.h>
#include "LocalWebService.h"
#include "OnlineTestSupport.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/SettingsDocuments.h"
#include "app/settings/UsageEvents.h"
#include "online/AnalyticsEventStore.h"
#include "online/UsageStatistics.h"
#include "users/UserProfile.h"

using namespace tonequill;
using test::LocalWebService;

namespace
{
    constexpr const char* kTrackingKey = "0123456789abcdef0123456789abcdef/ab1";
    constexpr juce::int64 kLoggedAt = 1782914709250;    // 2026-07-01 14:05:09.250 UTC

    int countThreads()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    AnalyticsEntry makeEntry (int number, juce::int64 time = kLoggedAt)
    {
        juce::StringPairArray parameters, properties;
        parameters.set ("lesson", "Level 1/Lesson " + juce::String (number));
        properties.set ("userName", "ann");
        return { "event" + juce::String (number), 0, time, "ann", parameters, properties };
    }

    class UsageStatisticsTest : public test::OnlineTest
    {
    protected:
        const LocalWebService& service = LocalWebService::get();

        void SetUp() override
        {
            OnlineTest::SetUp();
            ASSERT_TRUE (service.isRunning()) << service.whyNotRunning();
            setenv ("TONEQUILL_TRACKING_KEY", kTrackingKey, 1);
            setenv ("TZ", "UTC0", 1);
            tzset();
        }

        void TearDown() override
        {
            endUsageStatistics();
            unsetenv ("TONEQUILL_STATS_BASE");
            unsetenv ("TONEQUILL_TRACKING_KEY");
            OnlineTest::TearDown();
        }

        TonequillAnalyticsDestination::Options options (const juce::String& reply, const juce::String& tag = {})
        {
            TonequillAnalyticsDestination::Options result;
            result.uploadUrl = juce::URL (service.base (reply.isEmpty() ? juce::String() : "reply=" + reply, tag)
                                          + "/api/uploadUserFile");
            result.trackingKey = kTrackingKey;
            result.storeFile = getAnalyticsEventStoreFile();
            // A minute after the events were logged, and running on.
            const auto start = juce::Time::getMillisecondCounter();
            result.clock = [start] { return kLoggedAt + 60000 + (juce::int64) (juce::Time::getMillisecondCounter() - start); };
            return result;
        }

        /** The bodies of the uploads the service saw for the tag. */
        juce::StringArray uploads (const juce::String& tag = {}) const
        {
            juce::StringArray bodies;
            const auto seen = service.readLog (tag);
            if (auto* entries = seen.getArray())
                for (const auto& entry : *entries)
                    if (entry["path"].toString().endsWith ("/api/uploadUserFile"))
                        bodies.add (entry["body"].toString());
            return bodies;
        }

        /** Waits up to the time for the service to have seen that many uploads. */
        juce::StringArray waitForUploads (int count, const juce::String& tag = {}, int timeoutMs = 5000) const
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
            auto bodies = uploads (tag);
            while (bodies.size() < count && juce::Time::getMillisecondCounter() < end)
            {
                juce::Thread::sleep (20);
                bodies = uploads (tag);
            }
            return bodies;
        }

        static int countEntries (const juce::String& body)
        {
            int count = 0;
            for (int at = body.indexOf ("&entry="); at >= 0; at = body.indexOf (at + 1, "&entry="))
                ++count;
            return count;
        }

        static juce::String eventNames (const juce::StringArray& bodies)
        {
            juce::StringArray names;
            for (const auto& body : bodies)
                for (int at = body.indexOf ("\"Name\":\""); at >= 0; at = body.indexOf (at + 1, "\"Name\":\""))
                    names.add (body.substring (at + 8).upToFirstOccurrenceOf ("\"", false, false));
            return names.joinIntoString (",");
        }

        /** Waits up to three seconds for the uploads to have carried those events. */
        juce::String waitForEventNames (const juce::String& expected, const juce::String& tag = {}) const
        {
            const auto end = juce::Time::getMillisecondCounter() + 3000;
            auto names = eventNames (uploads (tag));
            while (names != expected && juce::Time::getMillisecondCounter() < end)
            {
                juce::Thread::sleep (20);
                names = eventNames (uploads (tag));
            }
            return names;
        }

        void giveConsent (const juce::String& value)
        {
            ASSERT_TRUE (createSettingsFile());
            if (value.isNotEmpty())
                usersMasterXml->setAttribute ("analyticsOK", value);
            ASSERT_TRUE (writeSettingsFile());
        }

        static juce::AnalyticsDestination::AnalyticsEvent makeEvent (const juce::String& name)
        {
            return { name, 0, juce::Time::getMillisecondCounter(), {}, "ann", {} };
        }
    };
}

//==============================================================================
TEST_F (UsageStatisticsTest, FortyFiveWaitingEventsGoOutAsTwentyTwentyAndFiveOnePeriodApart)
{
    std::vector<AnalyticsEntry> waiting;
    for (int i = 0; i < 45; ++i)
        waiting.push_back (makeEntry (i));
    ASSERT_TRUE (saveAnalyticsEntries (getAnalyticsEventStoreFile(), waiting));

    TonequillAnalyticsDestination destination (options ({}));

    juce::Array<juce::uint32> arrivals;
    auto bodies = uploads();
    const auto end = juce::Time::getMillisecondCounter() + 8000;
    while (bodies.size() < 3 && juce::Time::getMillisecondCounter() < end)
    {
        juce::Thread::sleep (20);
        const auto now = uploads();
        for (int i = bodies.size(); i < now.size(); ++i)
            arrivals.add (juce::Time::getMillisecondCounter());
        bodies = now;
    }

    ASSERT_EQ (bodies.size(), 3);
    EXPECT_EQ (countEntries (bodies[0]), 20);
    EXPECT_EQ (countEntries (bodies[1]), 20);
    EXPECT_EQ (countEntries (bodies[2]), 5);
    EXPECT_TRUE (bodies[0].startsWith ("v=1&tid=" + juce::String (kTrackingKey) + "&aip=1\n&entry="));
    EXPECT_TRUE (bodies[0].contains ("\"Name\":\"event0\"")) << "the stored order is kept";
    EXPECT_TRUE (bodies[2].contains ("\"Name\":\"event44\""));

    // Restored events keep the time they were logged at.
    EXPECT_TRUE (bodies[1].contains ("\"Time\":\"2026-07-01T14:05:09.250Z\""));

    for (int i = 1; i < arrivals.size(); ++i)
        EXPECT_GE ((int) (arrivals[i] - arrivals[i - 1]), 900) << "one batch per period";

    EXPECT_FALSE (getAnalyticsEventStoreFile().exists()) << "the store is deleted once read";
}

TEST_F (UsageStatisticsTest, EveryFailureDoublesThePeriodAndASuccessBringsItBack)
{
    TonequillAnalyticsDestination destination (options ("refusedfirst/count=3"));
    const juce::Array<juce::AnalyticsDestination::AnalyticsEvent> batch { makeEvent ("startup") };

    juce::Array<int> periods;
    juce::Array<bool> results;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        results.add (destination.logBatchedEvents (batch));
        periods.add (destination.getPeriod());
    }

    EXPECT_EQ (results, (juce::Array<bool> { false, false, false, true }));
    EXPECT_EQ (periods, (juce::Array<int> { 2000, 4000, 8000, 1000 }));
    EXPECT_EQ (uploads().size(), 4);
    destination.withdraw();     // nothing to save, no last wait
}

TEST_F (UsageStatisticsTest, TheDoublingStopsAtTheLargestInt)
{
    auto settings = options ("refused");
    settings.initialPeriodMs = (1 << 30) + 1;
    TonequillAnalyticsDestination destination (settings);
    const juce::Array<juce::AnalyticsDestination::AnalyticsEvent> batch { makeEvent ("startup") };

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_FALSE (destination.logBatchedEvents (batch));
        EXPECT_EQ (destination.getPeriod(), std::numeric_limits<int>::max());
    }

    destination.withdraw();
}

TEST_F (UsageStatisticsTest, TheStoreKeepsEverythingOfAnEventAndTakesAnyChildTag)
{
    const auto store = getAnalyticsEventStoreFile();
    auto withNothing = makeEntry (2);
    withNothing.parameters.clear();
    withNothing.userProperties.clear();
    withNothing.type = 3;
    const std::vector<AnalyticsEntry> saved { makeEntry (1), withNothing };

    ASSERT_TRUE (saveAnalyticsEntries (store, saved));
    const auto text = store.loadFileAsString();
    EXPECT_TRUE (text.contains ("<events>"));
    EXPECT_TRUE (text.contains ("<google_analytics_event name=\"event1\" type=\"0\" timestamp=\"1782914709250\" user_id=\"ann\">"));

    const auto restored = restoreAnalyticsEntries (store);
    ASSERT_EQ (restored.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i)
    {
        EXPECT_EQ (restored[i].name, saved[i].name);
        EXPECT_EQ (restored[i].type, saved[i].type);
        EXPECT_EQ (restored[i].time, saved[i].time);
        EXPECT_EQ (restored[i].userId, saved[i].userId);
        EXPECT_EQ (restored[i].parameters, saved[i].parameters);
        EXPECT_EQ (restored[i].userProperties, saved[i].userProperties);
    }
    EXPECT_FALSE (store.exists()) << "deleted once read";

    // Any tag; a missing time or missing children read as none.
    ASSERT_TRUE (store.replaceWithText ("<events><other name=\"odd\"/></events>"));
    const auto odd = restoreAnalyticsEntries (store);
    ASSERT_EQ (odd.size(), 1u);
    EXPECT_EQ (odd[0].name, "odd");
    EXPECT_EQ (odd[0].time, 0);
    EXPECT_EQ (odd[0].parameters.size(), 0);
}

TEST_F (UsageStatisticsTest, AForeignStoreIsNeitherReadNorDeletedAtStartAndIsReplacedAtTheNextSave)
{
    const auto store = getAnalyticsEventStoreFile();
    ASSERT_TRUE (store.getParentDirectory().createDirectory());
    const juce::String foreign ("<props username=\"not ours\"><google_analytics_event name=\"x\"/></props>");
    ASSERT_TRUE (store.replaceWithText (foreign));

    {
        TonequillAnalyticsDestination destination (options ("refused"));
        juce::Thread::sleep (300);      // the worker has started and looked at the store
        EXPECT_EQ (store.loadFileAsString(), foreign);
        EXPECT_EQ (uploads().size(), 0) << "nothing was restored";

        destination.logEvent (makeEvent ("startup"));
    }

    const auto restored = restoreAnalyticsEntries (store);
    ASSERT_EQ (restored.size(), 1u);
    EXPECT_EQ (restored[0].name, "startup");
}

TEST_F (UsageStatisticsTest, ARestoredEventWithoutATimeIsSentWithNow)
{
    const auto store = getAnalyticsEventStoreFile();
    ASSERT_TRUE (store.getParentDirectory().createDirectory());
    ASSERT_TRUE (store.replaceWithText ("<events><google_analytics_event name=\"timeless\" type=\"0\" user_id=\"ann\"/></events>"));

    TonequillAnalyticsDestination destination (options ({}));
    const auto bodies = waitForUploads (1);

    ASSERT_EQ (bodies.size(), 1);
    EXPECT_TRUE (bodies[0].contains ("\"Time\":\"2026-07-01T14:06:")) << bodies[0];   // the clock's now
}

TEST_F (UsageStatisticsTest, ShutdownDuringAStalledUploadCancelsItAndSavesTheEvents)
{
    auto destination = std::make_unique<TonequillAnalyticsDestination> (options ("stall"));
    destination->logEvent (makeEvent ("helpVideoStart"));
    ASSERT_EQ (waitForUploads (1).size(), 1);

    const auto started = juce::Time::getMillisecondCounter();
    destination.reset();
    const auto took = juce::Time::getMillisecondCounter() - started;

    EXPECT_LT (took, 2500u);

    const auto saved = restoreAnalyticsEntries (getAnalyticsEventStoreFile());
    ASSERT_EQ (saved.size(), 1u);
    EXPECT_EQ (saved[0].name, "helpVideoStart");
    EXPECT_NEAR ((double) saved[0].time, (double) (kLoggedAt + 60000), 5000.0) << "logged just before the clock's now";
}

//==============================================================================
TEST_F (UsageStatisticsTest, StatisticsRunOnlyWithConsent)
{
    enum class Action { openUser, switchOn, switchOff };

    struct Case
    {
        const char* consent;    // "analyticsOK"; empty: absent
        Action action;
        bool destination, uploads, storeAfterShutdown;
    };

    const Case cases[] {
        { "",      Action::openUser,  false, false, false },
        { "false", Action::openUser,  false, false, false },
        { "True",  Action::openUser,  false, false, false },
        { "true",  Action::openUser,  true,  true,  true },
        { "",      Action::switchOn,  true,  true,  true },
        { "false", Action::switchOn,  true,  true,  true },
        { "True",  Action::switchOn,  true,  true,  true },
        { "true",  Action::switchOn,  true,  true,  true },
        { "",      Action::switchOff, false, false, false },
        { "false", Action::switchOff, false, false, false },
        { "True",  Action::switchOff, false, false, false },
        { "true",  Action::switchOff, false, false, false },
    };

    int number = 0;
    for (const auto& c : cases)
    {
        const auto tag = "case" + juce::String (number++);
        const auto what = juce::String (tag) + " consent \"" + c.consent + "\" action " + juce::String ((int) c.action);

        // The service refuses every upload, so that what was logged is still queued at the end.
        setenv ("TONEQUILL_STATS_BASE", (service.base ("reply=refused", tag)).toRawUTF8(), 1);
        giveConsent (c.consent);
        UserProfile user;
        user.username = "ann";

        if (c.action == Action::openUser)
            user.startAnalytics();
        else if (c.action == Action::switchOn)
            allowUsageStatistics (user);
        else
        {
            user.startAnalytics();
            withdrawUsageStatistics (user);
        }

        logUsageEvent ("startLesson");

        EXPECT_EQ (findStatisticsDestination() != nullptr, c.destination) << what;
        EXPECT_EQ (user.analyticsStarted, c.destination) << what;
        EXPECT_EQ (waitForUploads (1, tag, c.uploads ? 3000 : 300).size() > 0, c.uploads) << what;

        if (c.action == Action::switchOn)
        {
            EXPECT_EQ (readOutsideXmlFile (usersMasterFile).root->getStringAttribute ("analyticsOK"), "true") << what;
        }
        if (c.action == Action::switchOff)
        {
            EXPECT_EQ (readOutsideXmlFile (usersMasterFile).root->getStringAttribute ("analyticsOK"), "false") << what;
            for (const auto& body : uploads (tag))
                EXPECT_FALSE (body.contains ("stopAnalytics") || body.contains ("shutdown")) << what;
        }

        endUsageStatistics();
        EXPECT_EQ (getAnalyticsEventStoreFile().exists(), c.storeAfterShutdown) << what;

        getAnalyticsEventStoreFile().deleteFile();
        releaseSettingsDocuments();
    }
}

TEST_F (UsageStatisticsTest, AStartSendsTheUserAndTheirPropertiesAndSwitchingUsersKeepsTheOneDestination)
{
    setenv ("TONEQUILL_STATS_BASE", service.base().toRawUTF8(), 1);
    giveConsent ("true");

    UserProfile user;
    user.username = "ann";
    user.startAnalytics();
    auto* first = findStatisticsDestination();
    ASSERT_NE (first, nullptr);
    const auto annStart = waitForUploads (1);
    ASSERT_EQ (annStart.size(), 1);
    EXPECT_TRUE (annStart[0].contains ("\"UserId\":\"ann\",\"Name\":\"startup\"")) << annStart[0];
    EXPECT_TRUE (annStart[0].contains (",\"UserProp\": {\"userName\":\"ann\",\"platform\":\"LINUX\"}"
                                       ",\"Parameters\": {\"language\":\"English\"}}}")) << annStart[0];

    // (Linux shows no thread name longer than 15 characters, so the worker
    // is counted among all of the process's threads.)
    const auto threadsBefore = countThreads();
    user.username = "bob";
    user.startAnalytics();
    EXPECT_EQ (findStatisticsDestination(), first);
    EXPECT_EQ (juce::Analytics::getInstance()->getDestinations().size(), 1);
    EXPECT_EQ (countThreads(), threadsBefore);

    const auto bobStart = waitForUploads (2);
    ASSERT_EQ (bobStart.size(), 2);
    EXPECT_TRUE (bobStart[1].contains ("\"UserId\":\"bob\",\"Name\":\"startup\"")) << bobStart[1];
}

TEST_F (UsageStatisticsTest, WithdrawingConsentMidQueueSendsNothingMoreAndLeavesNoStore)
{
    setenv ("TONEQUILL_STATS_BASE", service.base ("reply=stall").toRawUTF8(), 1);
    giveConsent ("true");
    UserProfile user;
    user.username = "ann";
    user.startAnalytics();
    ASSERT_EQ (waitForUploads (1).size(), 1);       // "startup", stalled

    for (int i = 0; i < 5; ++i)
        logUsageEvent ("patchScore");

    const auto started = juce::Time::getMillisecondCounter();
    withdrawUsageStatistics (user);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2500u);
    EXPECT_EQ (findStatisticsDestination(), nullptr);

    logUsageEvent ("startLesson");
    endUsageStatistics();

    juce::Thread::sleep (300);
    EXPECT_EQ (eventNames (uploads()), "startup");
    EXPECT_FALSE (getAnalyticsEventStoreFile().exists());

    // Switching on again makes a new destination.
    setenv ("TONEQUILL_STATS_BASE", service.base ({}, "again").toRawUTF8(), 1);
    allowUsageStatistics (user);
    EXPECT_NE (findStatisticsDestination(), nullptr);
    EXPECT_EQ (waitForEventNames ("startup,startAnalytics", "again"), "startup,startAnalytics");
}

TEST_F (UsageStatisticsTest, WithoutAStatisticsServiceNoDestinationIsMade)
{
    giveConsent ("true");
    UserProfile user;
    user.username = "ann";
    user.startAnalytics();

    EXPECT_TRUE (user.analyticsStarted);
    EXPECT_EQ (findStatisticsDestination(), nullptr);
    EXPECT_EQ (juce::Analytics::getInstance()->getDestinations().size(), 0);
}
