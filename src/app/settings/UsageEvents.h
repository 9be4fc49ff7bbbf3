#pragma once

// The program's one way to record a usage event: what the user does in
// lessons, challenges, quizzes, videos and downloads, as an event name with
// string parameters in a fixed order. An event goes to the framework's
// analytics singleton, whose destination (the usage-statistics sender) sends
// it on its own thread, only while the user has agreed to statistics: the
// settings file's "analyticsOK" is exactly "true". Otherwise, and with no
// destination, the event is dropped. It lives here, below every other
// folder, because screens of every level log events.
//
// Tests read what was logged, in order, through a ScopedUsageEventRecorder,
// which hears every event, sent or not.
//
// Message thread (the consent is read from the settings document).

#include <vector>
#include <juce_core/juce_core.h>

namespace tonequill
{

struct UsageEvent
{
    juce::String name;
    juce::StringPairArray parameters;   // in the order they were set
};

/** Records one event with its parameters, kept in their order. */
void logUsageEvent (const juce::String& name, const juce::StringPairArray& parameters = {});

/** Whether the user has agreed to usage statistics ("analyticsOK" is "true"). */
bool isUsageStatisticsAllowed();

/** While one is alive, every event logged is also appended to its list. The
    newest recorder hides an older one until it goes. */
class ScopedUsageEventRecorder
{
public:
    ScopedUsageEventRecorder();
    ~ScopedUsageEventRecorder();

    /** The events logged so far, in order. */
    std::vector<UsageEvent> getEvents() const;

    /** The names of the events logged so far, in order. */
    juce::StringArray getNames() const;

    void clear();

private:
    friend void logUsageEvent (const juce::String&, const juce::StringPairArray&);

    ScopedUsageEventRecorder* previous;
    std::vector<UsageEvent> events;

    JUCE_DECLARE_NON_COPYABLE (ScopedUsageEventRecorder)
};

} // namespace tonequill
