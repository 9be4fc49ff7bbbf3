/*
 * Reads a film script from XML into a list of checked scenes, and answers where a scene lies in
 * time and which content files the film needs. The file's text goes through parseFilmScript, which
 * hands each scene element to readScene to be checked against the settings of its screen. The
 * first fault ends the reading, and its message gains the scene's number and the file's name on
 * the way out. Scenes follow one another without gaps, so their start times are summed from their
 * lengths and not stored.
 */
#include "FilmScript.h"

#include <cmath>
#include "FilmScreens.h"
#include "app/settings/OutsideXml.h"

namespace tonequill
{

namespace
{
    const juce::StringArray kSceneAttributes { "seconds", "caption", "screen", "patch", "highlight", "view", "notes" };

    juce::StringArray splitNames (const juce::String& text)
    {
        auto names = juce::StringArray::fromTokens (text, " ", "");
        names.removeEmptyStrings();
        return names;
    }

    /** A path inside the content folder: relative, with no "." or ".." part. */
    bool isContentPath (const juce::String& path)
    {
        // For example "a/b" passes, while "/a", "../a", "a//b" and "a/" are refused, the last two
        // for their empty part.
        if (path.isEmpty() || path.startsWithChar ('/') || path.containsChar ('\\'))
            return false;

        for (const auto& part : juce::StringArray::fromTokens (path, "/", ""))
            if (part.isEmpty() || part == "." || part == "..")
                return false;

        return true;
    }

    juce::Result readScene (const juce::XmlElement& element, const FilmScene* previous, FilmScene& scene)
    {
        const auto* screen = findFilmScreen (element.getStringAttribute ("screen"));
        if (screen == nullptr)
            return juce::Result::fail ("no screen is called \"" + element.getStringAttribute ("screen") + "\"");
        scene.screen = screen->name;

        // The screen has to be known first, since it decides which further attributes are allowed.
        // Refusing the rest makes a misspelt attribute an error instead of a setting that silently
        // has no effect.
        for (int i = 0; i < element.getNumAttributes(); ++i)
        {
            const auto name = element.getAttributeName (i);
            const auto value = element.getAttributeValue (i);
            if (const auto* setting = screen->findSetting (name))
            {
                if (! setting->choices.isEmpty() && ! setting->choices.contains (value))
                    return juce::Result::fail ("its " + name + " is " + value.quoted() + ", not one of "
                                               + setting->choices.joinIntoString (", "));
                if (setting->namesContentFile && ! isContentPath (value))
                    return juce::Result::fail ("its " + name + " " + value.quoted() + " is not a path inside the content folder");
                scene.settings.set (name, value);
            }
            else if (! kSceneAttributes.contains (name))
            {
                return juce::Result::fail ("the " + scene.screen + " screen takes no \"" + name + "\"");
            }
        }

        const auto seconds = element.getStringAttribute ("seconds");
        scene.seconds = seconds.getDoubleValue();
        // The conversion to a number stops at the first character it can't use, so "5s" would read
        // as 5; the test of the characters refuses it, as it does signs and exponents. A missing
        // length reads as 0 and fails as too short.
        if (! seconds.containsOnly ("0123456789.") || ! std::isfinite (scene.seconds)
            || scene.seconds < FilmScript::kShortestScene || scene.seconds > FilmScript::kLongestScene)
            return juce::Result::fail ("its length is " + seconds.quoted() + ", not 0.5 to 30 seconds");

        scene.caption = element.getStringAttribute ("caption").trim();
        if (scene.caption.isEmpty())
            return juce::Result::fail ("it has no caption");

        // A scene without the attribute takes over the patch of the one before, which may itself
        // have been taken over, so one name can serve a whole run of scenes.
        scene.patch = element.getStringAttribute ("patch", previous != nullptr ? previous->patch : juce::String());
        if (scene.patch.isEmpty())
            return juce::Result::fail ("the first scene must name its patch");
        if (! isContentPath (scene.patch))
            return juce::Result::fail ("its patch " + scene.patch.quoted() + " is not a path inside the content folder");

        // Whether these names are places of the screen is not checked here;
        // FilmFrameMaker::makeFrame fails on one that isn't.
        scene.highlights = splitNames (element.getStringAttribute ("highlight"));
        scene.view = splitNames (element.getStringAttribute ("view"));

        const auto notes = element.getStringAttribute ("notes");
        if (auto result = parseNoteList (notes, scene.notes); result.failed())
            return juce::Result::fail ("its notes: " + result.getErrorMessage());
        if (scene.notes.tempo != NoteList::kDefaultTempo)
            return juce::Result::fail ("its notes are timed in seconds and take no tempo");
        // At the default tempo the beats are compared directly with seconds: in a scene of 3.5
        // seconds a note may end at 3.5 but not at 4.
        if (scene.notes.getEndBeat() > scene.seconds)
            return juce::Result::fail ("its notes run past its end");

        return juce::Result::ok();
    }
}

juce::String FilmScene::getSetting (const juce::String& name, const juce::String& fallback) const
{
    return settings.containsKey (name) ? settings[name] : fallback;
}

double FilmScript::getSceneStart (size_t index) const
{
    double start = 0.0;
    // An index past the last scene gives the length of the whole film: scenes of 3, 4 and 5
    // seconds start at 0, 3 and 7, and index 3 gives 12.
    for (size_t i = 0; i < index && i < scenes.size(); ++i)
        start += scenes[i].seconds;
    return start;
}

size_t FilmScript::findScene (double seconds) const
{
    size_t index = 0;
    // A scene's end belongs to the next one: with lengths of 3, 4 and 5 seconds, 2.9 is in scene 0
    // and 3.0 in scene 1. The last scene is never tested, so any later time falls to it. An empty
    // script gives 0, which is then no valid index.
    for (double end = 0.0; index + 1 < scenes.size(); ++index)
    {
        end += scenes[index].seconds;
        if (seconds < end)
            break;
    }
    return index;
}

juce::StringArray FilmScript::getContentFiles() const
{
    juce::StringArray files;
    for (const auto& scene : scenes)
    {
        files.addIfNotAlreadyThere (scene.patch);
        if (const auto* screen = findFilmScreen (scene.screen))
            for (const auto& setting : screen->settings)
                if (const auto path = scene.getSetting (setting.name); setting.namesContentFile && path.isNotEmpty())
                    files.addIfNotAlreadyThere (path);
    }
    return files;
}

juce::Result parseFilmScript (const juce::String& text, FilmScript& script)
{
    const auto document = parseOutsideXml (text);
    if (document.root == nullptr)
        return juce::Result::fail ("not a film script: " + document.refusal);
    if (document.root->getTagName() != "film" || document.root->getNumAttributes() != 0)
        return juce::Result::fail ("a film script is a \"film\" element without attributes");

    FilmScript read;
    for (const auto* element : document.root->getChildIterator())
    {
        const auto number = juce::String ((int) read.scenes.size() + 1);
        if (element->getTagName() != "scene")
            return juce::Result::fail ("after scene " + juce::String ((int) read.scenes.size()) + ": \""
                                       + element->getTagName() + "\" is no scene");

        FilmScene scene;
        // The pointer to the scene before is used only during this call; the push_back that
        // follows may move the scenes in memory.
        if (auto result = readScene (*element, read.scenes.empty() ? nullptr : &read.scenes.back(), scene); result.failed())
            return juce::Result::fail ("scene " + number + ": " + result.getErrorMessage());

        read.scenes.push_back (std::move (scene));
    }

    if (read.scenes.empty())
        return juce::Result::fail ("a film needs a scene");

    // The caller's script is replaced only here, so a failed reading leaves it as it was.
    script = std::move (read);
    return juce::Result::ok();
}

juce::Result readFilmScript (const juce::File& file, FilmScript& script)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("no film script at " + file.getFullPathName());

    auto result = parseFilmScript (file.loadFileAsString(), script);
    return result.wasOk() ? result : juce::Result::fail (file.getFileName() + ", " + result.getErrorMessage());
}

} // namespace tonequill
