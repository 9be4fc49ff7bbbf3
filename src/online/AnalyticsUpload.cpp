/*
 * Turns usage events into the text of an upload. makeAnalyticsBody joins one JSON object per
 * entry, and makeAnalyticsEntryText builds each from escaped texts, a local time and a zone name.
 * Both time texts rest on toLocalTime, which reads the process's time zone afresh. The caller
 * passes in the present moment, which replaces the time of an event that has none.
 */
#include "AnalyticsUpload.h"

#include <ctime>

namespace tonequill
{

namespace
{
    constexpr int kMinutesPerHour = 60;
    constexpr int kMillisecondsPerSecond = 1000;
    constexpr int kZoneNameLength = 3;

    /** Local calendar time of a moment, with its offset from UTC in seconds. */
    std::tm toLocalTime (juce::int64 time)
    {
        // Whole seconds; a moment before 1970 counts as 0.
        const auto seconds = (std::time_t) juce::jmax ((juce::int64) 0, time / kMillisecondsPerSecond);
        std::tm local {};
        // localtime_r need not look at TZ itself. tzset does, and it also fills the tzname that
        // getAnalyticsTimeZone reads.
        tzset();
        localtime_r (&seconds, &local);
        return local;
    }

    juce::String formatLocalTime (juce::int64 time)
    {
        const auto local = toLocalTime (time);
        const auto milliseconds = (int) (time % kMillisecondsPerSecond);
        // The fraction joins the seconds for one format field: 9 s and 250 ms make 9.25, printed
        // as "09.250". A negative remainder counts as 0.
        const auto seconds = (double) local.tm_sec + (double) juce::jmax (0, milliseconds) / kMillisecondsPerSecond;

        char text[64];
        std::snprintf (text, sizeof (text), "%04d-%02d-%02dT%02d:%02d:%06.03f", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, seconds);

        // Seconds divided by 60 give minutes: -12600 becomes -210, whose size splits into 3 and 30
        // for "-03:30".
        const auto offsetMinutes = (int) (local.tm_gmtoff / kMinutesPerHour);
        if (offsetMinutes == 0)
            return juce::String (text) + "Z";

        // The sign is written apart, so that a zone less than an hour west
        // of UTC reads "-00:30" rather than "+00:30".
        const auto size = std::abs (offsetMinutes);
        char offset[16];
        std::snprintf (offset, sizeof (offset), "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+',
                       size / kMinutesPerHour, size % kMinutesPerHour);
        return juce::String (text) + juce::String (offset);
    }

    void appendPairs (juce::String& text, const char* member, const juce::StringPairArray& pairs)
    {
        if (pairs.size() == 0)
            return;

        juce::StringArray items;
        for (int i = 0; i < pairs.size(); ++i)
            items.add ("\"" + escapeAnalyticsText (pairs.getAllKeys()[i]) + "\":\""
                       + escapeAnalyticsText (pairs.getAllValues()[i]) + "\"");

        // The comma comes first, so this can only follow another member of the object.
        text << ",\"" << member << "\": {" << items.joinIntoString (",") << "}";
    }
}

juce::String escapeAnalyticsText (const juce::String& text)
{
    juce::String escaped;
    escaped.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto c : text)
    {
        switch (c)
        {
            case '"':  escaped << "\\\""; break;
            case '\\': escaped << "\\\\"; break;
            case '\n': escaped << "\\n"; break;
            case '\r': escaped << "\\r"; break;
            case '\t': escaped << "\\t"; break;
            case '\b': escaped << "\\b"; break;
            case '\f': escaped << "\\f"; break;
            case '&': case '%': case '+': case '=':
                escaped << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
                break;
            default:
                if (c < 0x20)
                    escaped << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
                else
                    escaped << juce::String::charToString (c);
                break;
        }
    }

    return escaped;
}

juce::int64 getShownAnalyticsTime (juce::int64 time, juce::int64 now)
{
    // Four-digit years sort as text in the order of their numbers. "Or earlier" matters because
    // time 0 falls on 31 December 1969 in zones west of UTC.
    return formatLocalTime (time).substring (0, 4) <= "1970" ? now : time;
}

juce::String formatAnalyticsTime (juce::int64 time, juce::int64 now)
{
    return formatLocalTime (getShownAnalyticsTime (time, now));
}

juce::String getAnalyticsTimeZone (juce::int64 time)
{
    const auto local = toLocalTime (time);
    // Must come after toLocalTime, whose tzset call sets these names.
    juce::String name (local.tm_isdst > 0 ? tzname[1] : tzname[0]);

    // Done before the cut below, which would turn a name such as "GMT Daylight Time" into "GMT".
    if (local.tm_isdst > 0 && name.length() > kZoneNameLength
        && name.containsIgnoreCase ("daylight") && name.contains ("GMT"))
        name = "BST";

    return name.substring (0, kZoneNameLength);
}

juce::String makeAnalyticsEntryText (const AnalyticsEntry& entry, juce::int64 now)
{
    // Settled once, so that the time and the zone name describe the same moment, also when now
    // stands in.
    const auto time = getShownAnalyticsTime (entry.time, now);

    juce::String text;
    text << "{\"OWAnalyticEntry\":"
         << " {\"TransType\": \"E\","
         << "\"UserId\":\"" << escapeAnalyticsText (entry.userId) << "\","
         << "\"Name\":\"" << escapeAnalyticsText (entry.name) << "\","
         << "\"Time\":\"" << formatLocalTime (time) << "\","
         << "\"TimeZone\":\"" << escapeAnalyticsText (getAnalyticsTimeZone (time)) << "\","
         << "\"Type\":\"" << entry.type << "\"";

    appendPairs (text, "UserProp", entry.userProperties);
    appendPairs (text, "Parameters", entry.parameters);
    return text + "}}";
}

juce::String makeAnalyticsBody (const juce::String& trackingKey, const std::vector<AnalyticsEntry>& entries,
                                juce::int64 now)
{
    juce::StringArray items;
    for (const auto& entry : entries)
        items.add ("entry=" + makeAnalyticsEntryText (entry, now));

    // The "&" after the line feed leads the first entry and the join supplies the others, so two
    // entries read "&entry=...&entry=...".
    return "v=1&tid=" + trackingKey + "&aip=1" + "\n" + "&" + items.joinIntoString ("&");
}

} // namespace tonequill
