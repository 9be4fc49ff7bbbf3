#pragma once

// Points the program's data folders (system data, user data, Documents and
// Desktop) at a fresh temporary folder for one test, and releases the
// settings documents afterwards.

#include <cstdlib>
#include <gtest/gtest.h>
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"

namespace tonequill::test
{

class TemporaryDataFolders : public ::testing::Test
{
protected:
    juce::File root = juce::File::createTempFile ("tonequill-data");

    void SetUp() override
    {
        ASSERT_TRUE (root.createDirectory());
        setenv ("TONEQUILL_SYSTEM_DATA", root.getChildFile ("system").getFullPathName().toRawUTF8(), 1);
        setenv ("TONEQUILL_USER_DATA", root.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
        setenv ("TONEQUILL_DOCUMENTS", root.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
        setenv ("TONEQUILL_DESKTOP", root.getChildFile ("Desktop").getFullPathName().toRawUTF8(), 1);
        initialiseProgramFolders();
    }

    void TearDown() override
    {
        releaseSettingsDocuments();
        unsetenv ("TONEQUILL_SYSTEM_DATA");
        unsetenv ("TONEQUILL_USER_DATA");
        unsetenv ("TONEQUILL_DOCUMENTS");
        unsetenv ("TONEQUILL_DESKTOP");
        root.deleteRecursively();
    }
};

} // namespace tonequill::test
