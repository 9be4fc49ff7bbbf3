// The installation's random value: drawn once, kept in the settings file
// across runs, replaced when the file holds something else, and different on
// another installation.

#include <gtest/gtest.h>
#include "app/settings/InstallationValue.h"
#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"
#include "app/settings/SettingsDocuments.h"
#include "TemporaryDataFolders.h"

using namespace tonequill;

using InstallationValue = test::TemporaryDataFolders;

// Asks twice within one run, then again after the document was released and read back, which
// stands in for a restart. The value must be the same each time and match the file.
TEST_F (InstallationValue, IsMadeOnceAndKeptAcrossRuns)
{
    ASSERT_TRUE (createSettingsFile());
    const auto value = getInstallationValue();
    EXPECT_TRUE (isInstallationValue (value)) << value;
    EXPECT_EQ (getInstallationValue(), value);

    // The next run reads the file afresh.
    releaseSettingsDocuments();
    readSettingsDocuments();
    ASSERT_NE (usersMasterXml, nullptr);
    EXPECT_EQ (usersMasterXml->getStringAttribute ("installationId"), value);
    EXPECT_EQ (getInstallationValue(), value);
}

TEST_F (InstallationValue, AValueThatIsNotOneIsReplacedAndAnotherInstallationHasItsOwn)
{
    ASSERT_TRUE (createSettingsFile());
    const auto first = getInstallationValue();

    // The last two values have the full 32 characters. One fails for its capital letters, the
    // other for its final g, so a check of the length alone would let both through.
    for (const auto* stored : { "", "12345", "00112233445566778899AABBCCDDEEFF", "00112233445566778899aabbccddeefg" })
    {
        usersMasterXml->setAttribute ("installationId", stored);
        const auto replaced = getInstallationValue();
        EXPECT_TRUE (isInstallationValue (replaced)) << stored;
        // The replacement has to be in the file at once; otherwise the next run would find the bad
        // value again and draw another.
        EXPECT_EQ (readOutsideXmlFile (usersMasterFile).root->getStringAttribute ("installationId"), replaced);
    }

    EXPECT_NE (drawInstallationValue(), first);
}

TEST_F (InstallationValue, WithoutASettingsDocumentNothingIsStored)
{
    EXPECT_EQ (usersMasterXml, nullptr);
    // The caller still gets a well-formed value, although there is no document to keep it in.
    EXPECT_TRUE (isInstallationValue (getInstallationValue()));
    EXPECT_FALSE (usersMasterFile.exists());
}
