#pragma once

// The threads of this process by name, read from /proc (Linux keeps the first
// 15 characters of a thread's name): a test's check that no worker outlived
// the object that started it.

#include <juce_core/juce_core.h>

namespace tonequill::test
{

inline int countThreadsNamed (const juce::String& name)
{
    int count = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name.substring (0, 15))
            ++count;
    return count;
}

} // namespace tonequill::test
