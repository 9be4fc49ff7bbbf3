/*
 * Loads, creates, rewrites and drops the two documents that the program shares through global
 * pointers. The paths come from contentFolder and usersMasterFile, so initialiseProgramFolders has
 * to run before the first read or write.
 */
#include "SettingsDocuments.h"

#include "OutsideXml.h"
#include "ProgramValues.h"

namespace tonequill
{

juce::File getAdjustmentsFile()
{
    return juce::File (contentFolder + "Demo Adjustments" + pathSeparator + "Master.xml");
}

juce::File moveAside (const juce::File& unreadable)
{
    auto destination = unreadable.getSiblingFile (unreadable.getFileName() + ".corrupt");

    if (destination.exists())
        destination = destination.getNonexistentSibling (false);

    return unreadable.moveFileTo (destination) ? destination : juce::File();
}

SettingsReadResult readSettingsDocuments()
{
    SettingsReadResult result;

    // Dropped before the file is looked at, so a missing or refused file leaves null and not the
    // document of an earlier read.
    usersMasterXml.reset();
    if (usersMasterFile.existsAsFile())
    {
        auto parsed = readOutsideXmlFile (usersMasterFile).root;

        if (parsed != nullptr && parsed->getTagName() == "users")
            usersMasterXml = std::move (parsed);
        else
            result.movedAside = moveAside (usersMasterFile);
    }

    // A refused adjustments file also leaves null, but it stays where it is and the result does
    // not mention it.
    adjustmentsXml.reset();
    const auto adjustments = getAdjustmentsFile();
    if (adjustments.existsAsFile())
        adjustmentsXml = readOutsideXmlFile (adjustments).root;

    return result;
}

bool createSettingsFile()
{
    // The new root stays in memory even when the write below fails.
    usersMasterXml = std::make_unique<juce::XmlElement> ("users");
    return writeSettingsFile();
}

bool writeSettingsFile()
{
    if (usersMasterXml == nullptr)
        return false;

    if (! usersMasterFile.getParentDirectory().createDirectory())
        return false;

    // The default format gives the "UTF-8" header and "\r\n" line ends, and
    // writes through a temporary file that then replaces the old one.
    return usersMasterXml->writeTo (usersMasterFile, juce::XmlElement::TextFormat());
}

void releaseSettingsDocuments()
{
    usersMasterXml.reset();
    adjustmentsXml.reset();
}

} // namespace tonequill
