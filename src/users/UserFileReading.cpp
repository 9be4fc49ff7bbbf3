#include "UserFileReading.h"

#include <utility>
#include <vector>
#include "CourseTree.h"
#include "UserProfile.h"
#include "app/settings/OutsideXml.h"

namespace tonequill
{

namespace
{
    const juce::String kProgressTag ("progress");

    void repairAttributes (juce::XmlElement& progress)
    {
        bool needed = false;
        for (int i = 0; i < progress.getNumAttributes() && ! needed; ++i)
            needed = ! juce::XmlElement::isValidXmlName (progress.getAttributeName (i));

        if (! needed)
            return;

        // XmlElement cannot rename an attribute: the list is set again in its
        // order. Were a bare name and its repaired form both present, the
        // later of the two keeps the place of the first.
        std::vector<std::pair<juce::String, juce::String>> attributes;
        for (int i = 0; i < progress.getNumAttributes(); ++i)
        {
            const auto name = progress.getAttributeName (i);
            attributes.emplace_back (juce::XmlElement::isValidXmlName (name) ? name : "p" + name,
                                     progress.getAttributeValue (i));
        }

        progress.removeAllAttributes();
        for (const auto& [name, value] : attributes)
            progress.setAttribute (name, value);
    }
}

void repairProgressAttributeNames (juce::XmlElement& root)
{
    // The outside reader bounds the depth, so the walk's recursion is shallow.
    for (auto* child : root.getChildIterator())
    {
        if (child->getTagName() == kProgressTag)
            repairAttributes (*child);

        repairProgressAttributeNames (*child);
    }
}

UserFileReading readUserFile (const juce::File& file)
{
    auto parsed = readOutsideXmlFile (file);

    if (parsed.root == nullptr)
        return { nullptr, parsed.refusal };

    if (parsed.root->getTagName() != "props")
        return { nullptr, "the root element is \"" + parsed.root->getTagName() + "\", not \"props\"" };

    if (findMasterChild (parsed.root.get()) == nullptr)
        return { nullptr, "there is no course (\"master\")" };

    repairProgressAttributeNames (*parsed.root);
    return { std::move (parsed.root), {} };
}

void installUserFile (UserProfile& profile, const juce::File& file, std::unique_ptr<juce::XmlElement> props)
{
    profile.setUserFile (file.getFullPathName());
    profile.installDocument (std::move (props));
    profile.applyUpdates();
    profile.locateCurrentSection();
}

} // namespace tonequill
