#pragma once

// What the usage-statistics sender uploads: one event as the statistics
// service reads it, and the body that carries a batch of them.
//
// A body is two lines joined by one line feed, without a terminator:
//
//     v=1&tid=<tracking key>&aip=1
//     &entry=<event>&entry=<event>...
//
// and each event is a small JSON object:
//
//     {"OWAnalyticEntry": {"TransType": "E","UserId":"ann","Name":"startup",
//      "Time":"2026-07-01T14:05:09.250+01:00","TimeZone":"BST","Type":"0"
//      ,"UserProp": {"userName":"ann","platform":"LINUX"}
//      ,"Parameters": {"language":"English"}}}
//
// (one line; "UserProp" and "Parameters" only when they hold something).
// Every text that comes from the user or the program goes through
// escapeAnalyticsText, so that a name with a quote, a back-slash, a line
// break or an "&" can neither break the object nor split the entry.
//
// Times are wall-clock milliseconds since 1970 (UTC), written as local time
// in the C library's current zone (TZ). Pure functions; any thread, though
// the time texts read the process's time zone.

#include <vector>
#include <juce_core/juce_core.h>

namespace tonequill
{

/** One usage event as it is uploaded and stored. */
struct AnalyticsEntry
{
    juce::String name;
    int type = 0;
    juce::int64 time = 0;                   // ms since 1970, UTC, when it was logged
    juce::String userId;
    juce::StringPairArray parameters;       // in the order they were set
    juce::StringPairArray userProperties;
};

/** The text as a JSON string's contents: '"', '\' and control characters
    escaped as JSON does, and '&', '%', '+' and '=' written as \u0026,
    \u0025, \u002b and \u003d, so that they survive whether or not the
    service URL-decodes the body. Everything else (letters of any script,
    digits, spaces, "-", "_", ".") stays as it is. */
juce::String escapeAnalyticsText (const juce::String& text);

/** The time an event is shown with: its own, or now when its year is 1970
    or earlier (an event that never got a time). */
juce::int64 getShownAnalyticsTime (juce::int64 time, juce::int64 now);

/** The time as "YYYY-MM-DDThh:mm:ss.sss" in local time, followed by the
    offset from UTC ("+01:00", "-03:30") or "Z" at none; the shown time
    (getShownAnalyticsTime). */
juce::String formatAnalyticsTime (juce::int64 time, juce::int64 now);

/** The zone's short name at that time: the daylight-saving name while it is
    in force, else the standard one; a long daylight name that speaks of GMT
    is "BST"; at most three characters. */
juce::String getAnalyticsTimeZone (juce::int64 time);

/** One event's JSON text. */
juce::String makeAnalyticsEntryText (const AnalyticsEntry& entry, juce::int64 now);

/** The whole body of one upload. */
juce::String makeAnalyticsBody (const juce::String& trackingKey, const std::vector<AnalyticsEntry>& entries,
                                juce::int64 now);

} // namespace tonequill
