#include "PackIndex.h"

#include <cmath>
#include "app/settings/OutsideXml.h"

namespace tonequill
{

std::unique_ptr<juce::XmlElement> parsePackIndex (const juce::String& reply)
{
    auto root = parseOutsideXml (reply).root;

    // An error page of the service or of a proxy on the way may well be
    // well-formed; it lists no packs all the same.
    if (root != nullptr && root->getTagName().equalsIgnoreCase ("html"))
        return nullptr;
    return root;
}

float readMegabytes (const juce::String& text)
{
    // The whole text must be one decimal number: "12.5" or "1e3", not "12 MB"
    // or "12,5", which JUCE's own reading would take for 12.
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.eE+-"))
        return 0.0f;

    auto end = trimmed.getCharPointer();
    const auto value = (float) juce::CharacterFunctions::readDoubleValue (end);
    if (! end.isEmpty())
        return 0.0f;

    return std::isfinite (value) && value > 0.0f ? value : 0.0f;
}

float getItemSize (const juce::XmlElement& item)
{
    return readMegabytes (item.hasAttribute ("sizeSep") ? item.getStringAttribute ("sizeSep")
                                                        : item.getStringAttribute ("size"));
}

juce::String getItemUrl (const juce::XmlElement& item)
{
    return item.hasAttribute ("urlSep") ? item.getStringAttribute ("urlSep") : item.getStringAttribute ("url");
}

float truncateToTenths (float megabytes)
{
    // std::trunc rather than a cast to int: sizes of millions of megabytes
    // have more tenths than an int holds.
    return std::trunc (megabytes * 10.0f) / 10.0f;
}

float getPackMegabytes (const juce::XmlElement& pack)
{
    float sum = 0.0f;
    for (auto* group : pack.getChildIterator())
        for (auto* item : group->getChildIterator())
            sum += getItemSize (*item);

    return truncateToTenths (kDownloadSizeMargin * sum);
}

float getInstalledMegabytes (const juce::XmlElement* recordEntry)
{
    if (recordEntry == nullptr)
        return 0.0f;

    float sum = 0.0f;
    for (auto* group : recordEntry->getChildIterator())
        for (auto* item : group->getChildIterator())
            if (item->getTagName() == "installItem")
                sum += readMegabytes (item->getStringAttribute ("size"));

    return truncateToTenths (sum);
}

DownloadJob DownloadJob::of (const juce::XmlElement& group, const juce::XmlElement& item)
{
    DownloadJob job;
    job.name = item.getStringAttribute ("name");
    job.url = getItemUrl (item);
    job.dir = group.getStringAttribute ("dir");
    job.path = group.getStringAttribute ("path");
    job.makeDir = item.getStringAttribute ("makeDir");
    job.copyTo = item.getStringAttribute ("copyTo");
    job.fileExtension = item.getStringAttribute ("fileExtension");
    job.sha256 = item.getStringAttribute ("sha256");
    job.sizeMegabytes = getItemSize (item) * kDownloadSizeMargin;
    return job;
}

ItemAddress DownloadJob::getAddress() const
{
    return { dir, path, makeDir, name, fileExtension, copyTo };
}

} // namespace tonequill
