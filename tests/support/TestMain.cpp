// main() of every test executable: JUCE's message manager and GUI support are
// initialised once, so that tests may use timers, images and (under Xvfb) windows.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Without an application instance JUCE installs its X error handler only
    // when this is set; otherwise the first window kills the process.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
