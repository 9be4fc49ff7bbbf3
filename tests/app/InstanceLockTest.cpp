/*
 * Checks how InstanceLock takes its name from the environment and what it does with the folder it
 * is given. One test runs a table of values through the variable; the other makes locks on
 * temporary paths.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "app/InstanceLock.h"

using namespace tonequill;

TEST (InstanceLock, TheEnvironmentRenamesTheLockOnlyToASafeFileName)
{
    struct Case { const char* value; const char* name; };
    const Case cases[] {
        { nullptr,              "Tonequill" },
        { "",                   "Tonequill" },
        { "tests-42_a.b",       "tests-42_a.b" },
        { "../../etc/passwd",   "Tonequill" },
        { "a/b",                "Tonequill" },
        { "..",                 "Tonequill" },
        { "with space",         "Tonequill" },
    };

    for (const auto& c : cases)
    {
        // Null means the variable is unset, a separate case from set but empty.
        if (c.value != nullptr)
            setenv ("TONEQUILL_INSTANCE_NAME", c.value, 1);
        else
            unsetenv ("TONEQUILL_INSTANCE_NAME");

        EXPECT_EQ (InstanceLock::getInstanceName(), c.name) << (c.value != nullptr ? c.value : "unset");
    }

    // The environment belongs to the whole process, so the last value would otherwise reach later
    // tests.
    unsetenv ("TONEQUILL_INSTANCE_NAME");
}

TEST (InstanceLock, AFolderThatCannotHoldTheLockDoesNotStopTheProgram)
{
    juce::TemporaryFile blocker;
    ASSERT_TRUE (blocker.getFile().replaceWithText ("a file where the folder should be"));

    InstanceLock lock (blocker.getFile(), "Tonequill");
    EXPECT_TRUE (lock.isHeld());

    // Nothing exists at this path yet, so finding the lock file below shows that the folder was
    // made too.
    juce::TemporaryFile folder;
    InstanceLock real (folder.getFile(), "Tonequill");
    EXPECT_TRUE (real.isHeld());
    EXPECT_TRUE (folder.getFile().getChildFile ("Tonequill.lock").existsAsFile());
    folder.getFile().deleteRecursively();
}
