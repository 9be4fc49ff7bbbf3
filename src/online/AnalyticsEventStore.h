#pragma once

// The usage events that were not sent when the program ended, waiting for
// the next run in "<user data>/Tonequill/analytics_events.xml", beside the
// settings file:
//
//     <events>
//       <google_analytics_event name="startup" type="0" timestamp="1782914709250" user_id="ann">
//         <parameters language="English"/>
//         <user_properties userName="ann" platform="LINUX"/>
//       </google_analytics_event>
//     </events>
//
// "timestamp" is the wall-clock time the event was logged, in milliseconds
// since 1970 (UTC). Saving adds to the events a readable file already holds
// and replaces any other file; restoring takes every child of an "events"
// root, whatever its tag, and deletes the file, but leaves a file it cannot
// read, or one with another root, where it is. The file is written through a
// temporary file and a rename.
//
// Called on the statistics thread (restore) and on the thread that ends the
// statistics (save); the two never overlap.

#include <vector>
#include "AnalyticsUpload.h"

namespace tonequill
{

/** <user data>/Tonequill/analytics_events.xml */
juce::File getAnalyticsEventStoreFile();

/** Appends the entries, in order; returns whether the file was written. */
bool saveAnalyticsEntries (const juce::File& store, const std::vector<AnalyticsEntry>& entries);

/** The stored entries in file order; the file is deleted once read. A
    missing "timestamp" reads as 0, which stands for "no time". */
std::vector<AnalyticsEntry> restoreAnalyticsEntries (const juce::File& store);

} // namespace tonequill
