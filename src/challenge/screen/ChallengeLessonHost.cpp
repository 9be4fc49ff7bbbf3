/*
 * Climbs the component's parents by dynamic cast to the nearest lesson host.
 */
#include "ChallengeLessonHost.h"

namespace tonequill
{

ChallengeLessonHost* findLessonHost (const juce::Component& challenge)
{
    return challenge.findParentComponentOfClass<ChallengeLessonHost>();
}

} // namespace tonequill
