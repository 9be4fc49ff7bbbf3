#pragma once

// Points the home folder (and with it the documents folder) at a folder of
// the test's for as long as it lives, so that dialogs that start in the
// user's folders start in the test's.

#include <cstdlib>
#include <juce_core/juce_core.h>

namespace tonequill::test
{

class ScopedHomeFolder
{
public:
    explicit ScopedHomeFolder (const juce::File& home)
        : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHomeFolder()
    {
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");
    }

    /** The documents folder as JUCE finds it there: <home>/Documents. */
    static juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }

private:
    juce::String previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedHomeFolder)
};

} // namespace tonequill::test
