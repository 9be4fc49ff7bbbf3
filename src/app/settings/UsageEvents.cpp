/*
 * Hands a usage event first to the newest recorder, if one is alive, and then, given consent, to
 * the analytics singleton. Recorders form a stack linked through their previous pointers, with
 * currentRecorder as its top. One lock guards both that stack and the recorders' lists.
 */
#include "UsageEvents.h"

#include <juce_analytics/juce_analytics.h>
#include "ProgramValues.h"

namespace tonequill
{

namespace
{
    juce::CriticalSection recorderLock;
    ScopedUsageEventRecorder* currentRecorder = nullptr;
}

void logUsageEvent (const juce::String& name, const juce::StringPairArray& parameters)
{
    {
        // The inner block releases the lock before the analytics call, so that call never runs
        // while it is held.
        const juce::ScopedLock lock (recorderLock);

        if (currentRecorder != nullptr)
            currentRecorder->events.push_back ({ name, parameters });
    }

    if (isUsageStatisticsAllowed())
        juce::Analytics::getInstance()->logEvent (name, parameters);
}

bool isUsageStatisticsAllowed()
{
    // A missing document counts as no consent, and so does another spelling such as "True".
    return usersMasterXml != nullptr && usersMasterXml->getStringAttribute ("analyticsOK") == "true";
}

ScopedUsageEventRecorder::ScopedUsageEventRecorder()
{
    const juce::ScopedLock lock (recorderLock);
    previous = currentRecorder;
    currentRecorder = this;
}

ScopedUsageEventRecorder::~ScopedUsageEventRecorder()
{
    const juce::ScopedLock lock (recorderLock);
    jassert (currentRecorder == this);   // recorders end in the reverse order of their start
    currentRecorder = previous;
}

std::vector<UsageEvent> ScopedUsageEventRecorder::getEvents() const
{
    const juce::ScopedLock lock (recorderLock);
    return events;
}

juce::StringArray ScopedUsageEventRecorder::getNames() const
{
    const juce::ScopedLock lock (recorderLock);
    juce::StringArray names;

    for (const auto& event : events)
        names.add (event.name);

    return names;
}

void ScopedUsageEventRecorder::clear()
{
    const juce::ScopedLock lock (recorderLock);
    events.clear();
}

} // namespace tonequill
