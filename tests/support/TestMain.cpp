// main() of every test executable: JUCE's message manager and GUI support are
// initialised once, so that tests may use timers, images and (under Xvfb) windows.

#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // No test may reach a real web service by accident: the service settings
    // of the environment are cleared, and loopback requests (the local test
    // service) never go through a proxy, which curl would otherwise honour.
    for (auto* name : { "TONEQUILL_INFO_BASE", "TONEQUILL_FEEDBACK_BASE", "TONEQUILL_STATS_BASE",
                        "TONEQUILL_SHARE_BASE", "TONEQUILL_ACCOUNT_PAGE", "TONEQUILL_SUPPORT_EMAIL",
                        "TONEQUILL_TRACKING_KEY", "TONEQUILL_TIMEOUT_MS" })
        unsetenv (name);
    setenv ("no_proxy", "127.0.0.1,localhost,::1", 1);
    setenv ("NO_PROXY", "127.0.0.1,localhost,::1", 1);

    // Without an application instance JUCE installs its X error handler only
    // when this is set; otherwise the first window kills the process.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
