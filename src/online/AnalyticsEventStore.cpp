/*
 * Keeps unsent usage events in an XML file between two runs. Saving reads the file back, adds one
 * element per entry and writes the whole document again; restoring turns the elements into entries
 * and deletes the file. Both go through readStore, so they agree on which files count as a store,
 * and the tag constants keep the written and the read form alike.
 */
#include "AnalyticsEventStore.h"

#include "app/settings/OutsideXml.h"
#include "app/settings/ProgramValues.h"

namespace tonequill
{

namespace
{
    constexpr const char* kRootTag = "events";
    constexpr const char* kEventTag = "google_analytics_event";
    constexpr const char* kParametersTag = "parameters";
    constexpr const char* kPropertiesTag = "user_properties";

    /** The stored document, when the file holds one of ours. */
    std::unique_ptr<juce::XmlElement> readStore (const juce::File& store)
    {
        if (! store.existsAsFile())
            return nullptr;

        auto document = readOutsideXmlFile (store).root;
        // Null has two effects: saving starts a new document and replaces the file, while
        // restoring returns nothing and leaves the file alone.
        if (document == nullptr || document->getTagName() != kRootTag)
            return nullptr;

        return document;
    }

    /** The child tagged exactly so (JUCE's own lookup ignores case). */
    const juce::XmlElement* findChild (const juce::XmlElement& element, const char* tag)
    {
        for (auto* child : element.getChildIterator())
            if (child->getTagName() == tag)
                return child;

        return nullptr;
    }

    /** A key that is no XML name cannot be an attribute; none of the
        program's events has one. */
    void writePairs (juce::XmlElement& element, const juce::StringPairArray& pairs)
    {
        for (int i = 0; i < pairs.size(); ++i)
            if (juce::XmlElement::isValidXmlName (pairs.getAllKeys()[i]))
                element.setAttribute (pairs.getAllKeys()[i], pairs.getAllValues()[i]);
    }

    juce::StringPairArray readPairs (const juce::XmlElement* element)
    {
        // A missing element gives an empty set, so an event without parameters or properties is
        // still restored.
        juce::StringPairArray pairs;

        if (element != nullptr)
            for (int i = 0; i < element->getNumAttributes(); ++i)
                pairs.set (element->getAttributeName (i), element->getAttributeValue (i));

        return pairs;
    }
}

juce::File getAnalyticsEventStoreFile()
{
    return getUserDataFolder().getChildFile ("Tonequill").getChildFile ("analytics_events.xml");
}

bool saveAnalyticsEntries (const juce::File& store, const std::vector<AnalyticsEntry>& entries)
{
    // Events from an earlier save stay in front of the new ones, which keeps the file in the order
    // of saving.
    auto document = readStore (store);
    if (document == nullptr)
        document = std::make_unique<juce::XmlElement> (kRootTag);

    for (const auto& entry : entries)
    {
        auto* event = document->createNewChildElement (kEventTag);
        event->setAttribute ("name", entry.name);
        event->setAttribute ("type", entry.type);
        // Written as text because milliseconds since 1970, such as 1782914709250, do not fit a
        // 32-bit integer attribute.
        event->setAttribute ("timestamp", juce::String (entry.time));
        event->setAttribute ("user_id", entry.userId);
        // The child element is made before its pairs are written, so it is there even when the
        // entry has none.
        writePairs (*event->createNewChildElement (kParametersTag), entry.parameters);
        writePairs (*event->createNewChildElement (kPropertiesTag), entry.userProperties);
    }

    // Makes missing parent folders too, and succeeds when the folder already exists.
    if (! store.getParentDirectory().createDirectory())
        return false;

    return document->writeTo (store, juce::XmlElement::TextFormat());
}

std::vector<AnalyticsEntry> restoreAnalyticsEntries (const juce::File& store)
{
    std::vector<AnalyticsEntry> entries;
    const auto document = readStore (store);

    if (document == nullptr)
        return entries;

    for (const auto* event : document->getChildIterator())
    {
        AnalyticsEntry entry;
        entry.name = event->getStringAttribute ("name");
        entry.type = event->getIntAttribute ("type", 0);
        // Read as a 64-bit number, to match how it was saved.
        entry.time = event->getStringAttribute ("timestamp", "0").getLargeIntValue();
        entry.userId = event->getStringAttribute ("user_id");
        entry.parameters = readPairs (findChild (*event, kParametersTag));
        entry.userProperties = readPairs (findChild (*event, kPropertiesTag));
        entries.push_back (std::move (entry));
    }

    // Reached once every entry is in memory. From here on the returned vector holds the events, so
    // a caller that cannot send them has to save them again.
    store.deleteFile();
    return entries;
}

} // namespace tonequill
