// What an upload of usage statistics carries, byte for byte: the entries
// with and without properties and parameters, the escaping of what users
// type, and the time and zone texts under fixed time zones.

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include "online/AnalyticsUpload.h"

using namespace tonequill;

namespace
{
    // The milliseconds, .250 here and .005 below, catch a formatter that drops them or writes 5
    // without its leading zeros.
    constexpr juce::int64 kSummerNoon = 1782914709250;    // 2026-07-01 14:05:09.250 UTC
    constexpr juce::int64 kWinterMorning = 1768465800005; // 2026-01-15 08:30:00.005 UTC

    /** The process's time zone for one test. */
    class ScopedTimeZone
    {
    public:
        // Local time and zone names come from the C library's state, which follows TZ only after
        // tzset(), so both calls are needed before a test formats anything.
        explicit ScopedTimeZone (const char* zone)
        {
            // The old value is copied into a String first, because the pointer from getenv may no
            // longer hold after setenv.
            if (const auto* old = std::getenv ("TZ"))
                previous = old;
            setenv ("TZ", zone, 1);
            tzset();
        }

        ~ScopedTimeZone()
        {
            // When there was no TZ before, the variable is removed again, so that later tests see
            // the machine's own zone.
            if (previous.isNotEmpty())
                setenv ("TZ", previous.toRawUTF8(), 1);
            else
                unsetenv ("TZ");
            tzset();
        }

    private:
        juce::String previous;
    };

    // New keys are appended in the order given, and the expected texts below rely on that order; a
    // repeated key would replace the earlier value.
    juce::StringPairArray pairs (std::initializer_list<std::pair<const char*, juce::String>> items)
    {
        juce::StringPairArray result;
        for (const auto& [key, value] : items)
            result.set (key, value);
        return result;
    }

    const juce::String kEntryStart = "{\"OWAnalyticEntry\": {\"TransType\": \"E\",";
}

TEST (AnalyticsUpload, TheBodyIsTwoLinesOfEntriesWithPropertiesAndParametersOnlyWhenThereAreAny)
{
    const ScopedTimeZone utc ("UTC");

    struct Case
    {
        const char* what;
        juce::StringPairArray properties, parameters;
        // Each tail ends by closing both the entry and the object around it, so with neither list
        // it is just two braces.
        juce::String expectedTail;      // after "Type":"0"
    };

    const Case cases[] {
        { "none of either", {}, {}, "}}" },
        { "properties only", pairs ({ { "userName", "ann" }, { "platform", "LINUX" } }), {},
          ",\"UserProp\": {\"userName\":\"ann\",\"platform\":\"LINUX\"}}}" },
        { "both", pairs ({ { "userName", "ann" } }), pairs ({ { "language", "English" }, { "lesson", "Level 1-2_a.b" } }),
          ",\"UserProp\": {\"userName\":\"ann\"},\"Parameters\": {\"language\":\"English\",\"lesson\":\"Level 1-2_a.b\"}}}" },
        { "values a user could type", pairs ({ { "userName", juce::String::fromUTF8 ("J\"o & K\u00fc\nrt") } }),
          pairs ({ { "a=b", "50% + 1\\" } }),
          juce::String::fromUTF8 (",\"UserProp\": {\"userName\":\"J\\\"o \\u0026 K\u00fc\\nrt\"}"
                                  ",\"Parameters\": {\"a\\u003db\":\"50\\u0025 \\u002b 1\\\\\"}}}") },
    };

    for (const auto& c : cases)
    {
        // The parameters come before the properties here, the reverse of both Case and the body's
        // order.
        AnalyticsEntry entry { "startup", 0, kSummerNoon, "ann", c.parameters, c.properties };
        // The same entry is sent twice, to show that each one gets its own "&entry=" and that
        // nothing else stands between them.
        const auto body = makeAnalyticsBody ("5e0c7a93d2b14f68a0e9c3b7d5f1286e/qv7", { entry, entry }, kSummerNoon);

        const auto expectedEntry = kEntryStart + "\"UserId\":\"ann\",\"Name\":\"startup\","
                                   "\"Time\":\"2026-07-01T14:05:09.250Z\",\"TimeZone\":\"UTC\",\"Type\":\"0\""
                                   + c.expectedTail;
        EXPECT_EQ (body, "v=1&tid=5e0c7a93d2b14f68a0e9c3b7d5f1286e/qv7&aip=1\n&entry=" + expectedEntry
                             + "&entry=" + expectedEntry) << c.what;
    }
}

TEST (AnalyticsUpload, EscapingLeavesOrdinaryTextAloneAndHidesWhatCouldBreakTheEntry)
{
    struct Case
    {
        juce::String text, expected;
    };

    const Case cases[] {
        { "Ann Smith-Jones_2.0", "Ann Smith-Jones_2.0" },
        { juce::String::fromUTF8 ("M\u00fcller \u00d1and\u00fa"), juce::String::fromUTF8 ("M\u00fcller \u00d1and\u00fa") },
        { "say \"hi\"", "say \\\"hi\\\"" },
        { "C:\\path", "C:\\\\path" },
        { "a\r\nb\tc", "a\\r\\nb\\tc" },
        { juce::String::charToString (0x01), "\\u0001" },
        { "a&entry={}", "a\\u0026entry\\u003d{}" },
        { "1+1=2 100%", "1\\u002b1\\u003d2 100\\u0025" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (escapeAnalyticsText (c.text), c.expected) << c.text;
}

TEST (AnalyticsUpload, TimesAreLocalWithTheirOffsetAndZoneName)
{
    struct Case
    {
        const char* zone;
        juce::int64 time;
        const char* expectedTime;
        // Longer names are shortened: "Eastern" gives "Eas", while "GMTDaylightTime" gives "BST",
        // so that British summer time is not shown as GMT.
        const char* expectedZone;
    };

    // POSIX zone rules, so that no zone database is needed.
    const Case cases[] {
        { "UTC0",                         kSummerNoon,   "2026-07-01T14:05:09.250Z",      "UTC" },
        { "GMT0BST,M3.5.0/1,M10.5.0",     kSummerNoon,   "2026-07-01T15:05:09.250+01:00", "BST" },
        { "GMT0BST,M3.5.0/1,M10.5.0",     kWinterMorning, "2026-01-15T08:30:00.005Z",     "GMT" },
        { "NST3:30NDT,M3.2.0,M11.1.0",    kWinterMorning, "2026-01-15T05:00:00.005-03:30", "NST" },
        { "NST3:30NDT,M3.2.0,M11.1.0",    kSummerNoon,   "2026-07-01T11:35:09.250-02:30", "NDT" },
        { "GMT0GMTDaylightTime,M3.5.0/1,M10.5.0", kSummerNoon, "2026-07-01T15:05:09.250+01:00", "BST" },
        { "Eastern5",                     kSummerNoon,   "2026-07-01T09:05:09.250-05:00", "Eas" },
    };

    // POSIX counts offsets westwards, so "NST3:30" means -03:30, and 08:30:00.005 UTC becomes
    // 05:00:00.005. In summer the same zone is at -02:30, which turns 14:05:09.250 into
    // 11:35:09.250. An offset of zero is written as Z, also for GMT in winter.
    for (const auto& c : cases)
    {
        const ScopedTimeZone zone (c.zone);
        EXPECT_EQ (formatAnalyticsTime (c.time, 0), c.expectedTime) << c.zone;
        EXPECT_EQ (getAnalyticsTimeZone (c.time), c.expectedZone) << c.zone;
    }
}

TEST (AnalyticsUpload, ATimeIn1970OrEarlierIsShownAsNow)
{
    const ScopedTimeZone utc ("UTC0");

    // 86400000 is 2 January 1970, so the whole year counts as no time at all, not just zero and
    // negative values.
    for (const juce::int64 never : { (juce::int64) 0, (juce::int64) 86400000, (juce::int64) -5 })
    {
        EXPECT_EQ (formatAnalyticsTime (never, kSummerNoon), "2026-07-01T14:05:09.250Z") << never;
        EXPECT_EQ (getShownAnalyticsTime (never, kSummerNoon), kSummerNoon) << never;
    }

    // The first moment of 1971 is a time of its own.
    EXPECT_EQ (formatAnalyticsTime (31536000000, kSummerNoon), "1971-01-01T00:00:00.000Z");
}
