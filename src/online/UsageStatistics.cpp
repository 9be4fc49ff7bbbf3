#include "UsageStatistics.h"

#include <juce_analytics/juce_analytics.h>

namespace tonequill
{

void logShutdownEvent (bool analyticsStarted)
{
    if (analyticsStarted)
        juce::Analytics::getInstance()->logEvent ("shutdown", {});
}

} // namespace tonequill
