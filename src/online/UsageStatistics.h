#pragma once

// The usage events that the shell logs through the framework's analytics.
// Message thread.

namespace tonequill
{

/** Logs the event "shutdown" when usage statistics run for the user being left. */
void logShutdownEvent (bool analyticsStarted);

} // namespace tonequill
