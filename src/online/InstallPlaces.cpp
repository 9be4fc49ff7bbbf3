/*
 * Turns the address of a pack item, as read from the index XML, into the folder and file it is
 * installed to, or into a refusal that says why not. resolveItemPlace() first checks the texts,
 * then looks up the root folder of the keyword, joins the parts and checks that the result is
 * still inside that root. A refusal ends the work at once, so later fields of the place are left
 * unset.
 */
#include "InstallPlaces.h"

#include "app/settings/ProgramValues.h"
#include "synthpanel/PresetFolders.h"
#include "users/ContentPaths.h"

namespace tonequill
{

namespace
{
    bool hasControlCharacter (const juce::String& text)
    {
        for (auto c : text)
            if (c < ' ' || c == 0x7f)
                return true;
        return false;
    }

    bool isKeyword (const juce::String& text)
    {
        // The comparison is exact and case-sensitive: "Library" is refused.
        return text == "library" || text == "documents" || text == "globalPresets";
    }

    // Returns the first failed check as text for the refusal, or an empty string when all pass. An
    // empty copyTo, path, makeDir or extension is allowed and means that part is not used.
    juce::String checkAddress (const ItemAddress& address)
    {
        if (! isKeyword (address.dir))
            return "the install folder \"" + address.dir + "\" is not library, documents or globalPresets";
        if (address.copyTo.isNotEmpty() && ! isKeyword (address.copyTo))
            return "the copy folder \"" + address.copyTo + "\" is not library, documents or globalPresets";
        if (! isPlainRelativePath (address.path))
            return "the path \"" + address.path + "\" is not a plain relative path";
        if (! isPlainRelativePath (address.makeDir))
            return "the folder \"" + address.makeDir + "\" is not a plain relative path";
        if (! isPlainSegment (address.name))
            return "the name \"" + address.name + "\" is not a plain name";
        if (address.fileExtension.isNotEmpty() && ! isPlainSegment (address.fileExtension))
            return "the extension \"" + address.fileExtension + "\" is not a plain name";
        return {};
    }
}

ItemAddress ItemAddress::of (const juce::XmlElement& group, const juce::XmlElement& item)
{
    return { group.getStringAttribute ("dir"),     group.getStringAttribute ("path"),
             item.getStringAttribute ("makeDir"),  item.getStringAttribute ("name"),
             item.getStringAttribute ("fileExtension"), item.getStringAttribute ("copyTo") };
}

bool isPlainSegment (const juce::String& name)
{
    // JUCE takes a leading "~" as the start of an absolute path on macOS and Linux, so
    // getChildFile() would leave the install folder.
    return isPlainFolderName (name) && ! hasControlCharacter (name) && ! name.startsWithChar ('~');
}

bool isPlainRelativePath (const juce::String& path)
{
    if (path.isEmpty())
        return true;

    // fromTokens would merge "a//b" into two names; an empty part is refused.
    juce::StringArray segments;
    // "a//b" gives "a", "" and "b" here, and a leading or trailing slash gives an empty part too.
    segments.addTokens (path, "/", {});
    for (const auto& segment : segments)
        if (! isPlainSegment (segment))
            return false;

    return true;
}

juce::File getInstallRoot (const juce::String& keyword)
{
    // A content folder that is not an absolute path gives an empty File, which callers treat as an
    // unknown root.
    if (keyword == "library")
        return juce::File::isAbsolutePath (contentFolder) ? juce::File (contentFolder) : juce::File();
    if (keyword == "documents")
        return getDocumentsFolder();
    if (keyword == "globalPresets")
        return juce::File (getFactoryPresetFolder());
    return {};
}

juce::String getInstallFolder (const juce::String& keyword)
{
    const auto root = getInstallRoot (keyword);
    // The separator is added so that a relative path can be appended directly; an unknown root
    // gives an empty string and not a lone separator.
    return root == juce::File() ? juce::String() : root.getFullPathName() + pathSeparator;
}

ItemPlace resolveItemPlace (const ItemAddress& address)
{
    ItemPlace place;
    place.refusal = checkAddress (address);
    if (! place.isAccepted())
        return place;

    place.root = getInstallRoot (address.dir);
    if (place.root == juce::File())
    {
        place.refusal = "the install folder of \"" + address.dir + "\" is not known";
        return place;
    }

    place.destination = place.root;
    if (address.path.isNotEmpty())
        place.destination = place.destination.getChildFile (address.path);
    if (address.makeDir.isNotEmpty())
        place.destination = place.destination.getChildFile (address.makeDir);

    // Name "Launch" with extension "txt" gives "Launch.txt"; without an extension the name stands
    // alone, with no dot.
    const auto fileName = address.fileExtension.isEmpty() ? address.name : address.name + "." + address.fileExtension;
    place.location = place.destination.getChildFile (fileName);

    // A second barrier on the joined path, whatever the text checks let through. The root itself
    // is not its own child, so it is refused as well.
    if (! place.location.isAChildOf (place.root))
    {
        place.refusal = "the location " + place.location.getFullPathName() + " is not inside its install folder";
        return place;
    }

    // An unknown copy root leaves copyRoot empty without refusing the item.
    if (address.copyTo.isNotEmpty())
        place.copyRoot = getInstallRoot (address.copyTo);

    return place;
}

} // namespace tonequill
