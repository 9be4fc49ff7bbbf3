#include "SettingsDocuments.h"

#include "ProgramValues.h"

namespace tonequill
{

juce::File getAdjustmentsFile()
{
    return juce::File (contentFolder + "Demo Adjustments" + pathSeparator + "Master.xml");
}

namespace
{
    // JUCE's parser returns what it could read of a damaged document, and
    // reports no error for a file cut off inside its root tag. Only a document
    // that parses without error and ends with a closed tag counts.
    std::unique_ptr<juce::XmlElement> parseCompletely (const juce::File& file)
    {
        const auto text = file.loadFileAsString();
        if (! text.trimEnd().endsWithChar ('>'))
            return nullptr;

        juce::XmlDocument document (text);
        auto root = document.getDocumentElement();
        return document.getLastParseError().isEmpty() ? std::move (root) : nullptr;
    }

    juce::File moveAside (const juce::File& unreadable)
    {
        auto destination = unreadable.getSiblingFile (unreadable.getFileName() + ".corrupt");

        if (destination.exists())
            destination = destination.getNonexistentSibling (false);

        return unreadable.moveFileTo (destination) ? destination : juce::File();
    }
}

SettingsReadResult readSettingsDocuments()
{
    SettingsReadResult result;

    usersMasterXml.reset();
    if (usersMasterFile.existsAsFile())
    {
        auto parsed = parseCompletely (usersMasterFile);

        if (parsed != nullptr && parsed->getTagName() == "users")
            usersMasterXml = std::move (parsed);
        else
            result.movedAside = moveAside (usersMasterFile);
    }

    adjustmentsXml.reset();
    const auto adjustments = getAdjustmentsFile();
    if (adjustments.existsAsFile())
        adjustmentsXml = parseCompletely (adjustments);

    return result;
}

bool createSettingsFile()
{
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
