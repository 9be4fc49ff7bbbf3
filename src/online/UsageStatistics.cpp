#include "UsageStatistics.h"

#include "app/settings/UsageEvents.h"

namespace tonequill
{

void logShutdownEvent (bool analyticsStarted)
{
    if (analyticsStarted)
        logUsageEvent ("shutdown");
}

} // namespace tonequill
