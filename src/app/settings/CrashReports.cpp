/*
 * Works out which crash reports are still to be sent by taking the names listed in the shared
 * settings document from the folder's listing. collectUnsentCrashReports comes before a send and
 * recordSentCrashReports after it, with the files that went out. Both find the list through
 * findSentList and create it when it is missing. The report files themselves are neither changed
 * nor deleted.
 */
#include "CrashReports.h"

#include "ProgramValues.h"
#include "SettingsDocuments.h"

namespace tonequill
{

namespace
{
    constexpr const char* kSentListTag = "crashReports";
    constexpr const char* kSentReportTag = "report";
    constexpr const char* kReportPattern = "Tonequill*";

    /** The child tagged exactly so (JUCE's own lookup ignores case). */
    juce::XmlElement* findSentList (juce::XmlElement& settings)
    {
        for (auto* child : settings.getChildIterator())
            if (child->getTagName() == kSentListTag)
                return child;

        return nullptr;
    }

    juce::Array<juce::File> findReports (const juce::File& folder)
    {
        juce::Array<juce::File> reports;

        if (! folder.isDirectory())
            return reports;

        // A link could point a report's name at any file of the user's.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, kReportPattern))
            if (! file.isSymbolicLink())
                reports.add (file);

        // The order in which the system lists a folder is not fixed, so it is sorted here.
        reports.sort();
        return reports;
    }
}

juce::File getCrashReportFolder()
{
    return getUserDataFolder().getChildFile ("Tonequill").getChildFile ("Logs").getChildFile ("DiagnosticReports");
}

juce::Array<juce::File> collectUnsentCrashReports (const juce::File& folder)
{
    auto reports = findReports (folder);

    if (reports.isEmpty() || usersMasterXml == nullptr)
        return reports;

    auto* sent = findSentList (*usersMasterXml);

    if (sent == nullptr)
    {
        usersMasterXml->createNewChildElement (kSentListTag);
        writeSettingsFile();
        // A list just created names nothing, so there is nothing to take out, whether or not the
        // write succeeded.
        return reports;
    }

    for (const auto* child : sent->getChildIterator())
    {
        const auto name = child->getStringAttribute ("name");
        // Only the file name counts, not the folder or the contents: a new report under a name
        // already listed is treated as sent.
        reports.removeIf ([&name] (const juce::File& file) { return file.getFileName() == name; });
    }

    return reports;
}

bool recordSentCrashReports (const juce::Array<juce::File>& sent)
{
    if (usersMasterXml == nullptr)
        return false;

    auto* list = findSentList (*usersMasterXml);

    if (list == nullptr)
        list = usersMasterXml->createNewChildElement (kSentListTag);

    // Names are not checked against the list. A second entry for the same name does no harm, since
    // removal by name gives the same result.
    for (const auto& file : sent)
        list->createNewChildElement (kSentReportTag)->setAttribute ("name", file.getFileName());

    // The names are already in the document in memory, so even after a failed write they count as
    // sent while it stays loaded.
    return writeSettingsFile();
}

} // namespace tonequill
