#pragma once

// Usage statistics run only with the user's consent: the settings file's
// "analyticsOK" must be exactly "true" (it is absent on a new machine). The
// program's one usage-event function (app/settings/UsageEvents.h) sends
// nothing without it, and nothing here starts without it.
//
//   - UserProfile::startAnalytics (a user opened or created, or consent
//     given): the singleton's user id and properties become the user's,
//     the run's one destination is made on the first start (unless the
//     statistics service is unset: then events are dropped), and "startup"
//     is logged.
//   - allowUsageStatistics (the Preferences' switch turned on): stores
//     "true", writes the settings file, starts as above and logs
//     "startAnalytics".
//   - withdrawUsageStatistics (turned off): stores "false" first, so that
//     nothing more goes out; stops the destination, cancelling an upload in
//     progress, and removes it from the singleton, dropping its queue
//     unsaved; deletes the event store. Turning it on again later makes a
//     new destination.
//   - endUsageStatistics (program end): the singleton goes, so that its
//     destination sends a last batch and saves what is left.
//
// Message thread.

#include "TonequillAnalyticsDestination.h"

namespace tonequill
{

class UserProfile;

/** Logs the event "shutdown" when usage statistics run for the user being left. */
void logShutdownEvent (bool analyticsStarted);

/** The destination of this run, or null before the first start. */
TonequillAnalyticsDestination* findStatisticsDestination();

/** The settings of the destination that a first start makes, from the
    service settings. */
TonequillAnalyticsDestination::Options makeStatisticsOptions();

void allowUsageStatistics (UserProfile& user);
void withdrawUsageStatistics (UserProfile& user);

/** Deletes the analytics singleton with its destination. */
void endUsageStatistics();

} // namespace tonequill
