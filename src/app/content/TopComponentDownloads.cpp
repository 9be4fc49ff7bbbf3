// The content component's part of the lesson-pack downloads: the catalogue
// request through the online connector, and the download window opened
// modally on its reply, with what follows its closing.

#include "TopComponent.h"

#include "app/settings/ProgramFlags.h"
#include "app/settings/ProgramValues.h"
#include "app/window/MainWindow.h"
#include "online/DownloadFolders.h"
#include "online/DownloadWindow.h"
#include "online/OnlineConnector.h"
#include "online/ServiceSettings.h"

namespace tonequill
{

namespace
{
    // onlineConnectorFinished gets this name back with the reply and tests it with contains, so a
    // name carrying more text after it still counts as a catalogue request.
    constexpr const char* kCatalogueRequest = "launchDownload";
    // What follows the mark in a request name is the pack to start at once:
    // "launchDownload###Blues" opens the window with autoStart true and "Blues".
    constexpr const char* kAutoStartMark = "###";
}

// The fallback to the core pack comes before the downloaded pack, so the download is selected last
// and stays. With "Jazz" current but removed and "Blues" downloaded, the result is the core pack
// without loading, then "Blues" with it. With "Jazz" still installed and nothing downloaded the
// list is empty and the selection is left alone.
std::vector<LessonPackSelection> getSelectionsAfterDownload (const juce::String& currentSection,
                                                             const juce::StringArray& installedPacks,
                                                             const juce::String& lastDownloaded)
{
    std::vector<LessonPackSelection> selections;
    if (currentSection != kCorePackName && ! installedPacks.contains (currentSection))
        selections.push_back ({ kCorePackName, false });
    if (lastDownloaded.isNotEmpty())
        selections.push_back ({ lastDownloaded, true });
    return selections;
}

juce::StringArray getInstalledLessonPacks()
{
    // The core pack is listed without looking at the disk, so the list is never empty.
    juce::StringArray packs { kCorePackName };
    // Only direct subfolders count, and a core pack folder among them is not added twice.
    for (const auto& folder : juce::File (contentFolder).getChildFile ("Challenges")
                                  .findChildFiles (juce::File::findDirectories, false))
        packs.addIfNotAlreadyThere (folder.getFileName());
    return packs;
}

//==============================================================================
void TopComponent::downloadLessonPacks()
{
    requestLessonPackList();
}

void TopComponent::requestLessonPackList()
{
    // The name is sent without the mark, so the window this request leads to does not start a
    // download by itself.
    const auto url = ServiceSettings::load().getInfoRetrieverUrl()
                         .withParameter ("filePrefix", "downloadAll")
                         .withParameter ("language", "english");
    connector->connect (url, kCatalogueRequest);
}

void TopComponent::onlineConnectorFinished (const juce::String& requestName, const juce::String& reply)
{
    if (requestName.contains (kCatalogueRequest))
        openDownloadWindow (requestName, reply);
}

void TopComponent::openDownloadWindow (const juce::String& requestName, const juce::String& reply)
{
    const bool autoStart = requestName.contains (kAutoStartMark);
    const auto packToStart = autoStart ? requestName.fromFirstOccurrenceOf (kAutoStartMark, false, false)
                                       : juce::String();

    // The menus stay off while the window's loop runs and come back once it has ended.
    if (mainWindow != nullptr)
        mainWindow->setMenusEnabled (false);

    {
        auto downloadLog = openDownloadLog (getDownloadLogFolder().getChildFile (kDownloadListLogName), "DownloadWindow");
        if (downloadLog != nullptr)
            downloadLog->logMessage (reply);

        // The window lives to the end of this block, so it still exists while the packs are
        // rescanned and selected.
        auto window = std::make_unique<DownloadWindow> (reply, autoStart, packToStart);
        if (downloadWindowRunner != nullptr)
        {
            downloadWindowRunner (*window);
        }
        else
        {
            window->setVisible (true);
            window->runModalLoop();   // until the window is hidden
        }

        downloadLog.reset();
        if (mainWindow != nullptr)
            mainWindow->setMenusEnabled (true);

        // The packs as they are now: one downloaded appears, one removed goes.
        if (lessonPackBox != nullptr)
        {
            lessonPackBox->packs.clear();
            lessonPackBox->scanLessonPacks();
        }

        const auto installed = getInstalledLessonPacks();
        for (const auto& selection : getSelectionsAfterDownload (getCurrentSection (userProfile->props.get()),
                                                                 installed, lastDownloadedPack))
            if (lessonPackSelector != nullptr)
                lessonPackSelector (selection.pack, selection.showLoading);
        // Forgotten here, or the next closing without a download would select this pack again.
        lastDownloadedPack = {};
    }

    repaint();
}

} // namespace tonequill
