#pragma once

// The list in the download window: one DownloadItemComponent per pack of the
// pack index, in index order, but none for the core pack "The Groundwork",
// 115 pixels apart with a line between two rows. All rows share the one
// download record the list holds.
//
// When the list opens it writes the record's text to the download log, and,
// since no download runs yet, clears the downloads folder of what a crash
// left (DownloadFolders.h). A reply that is not a pack index (an error page)
// gives no rows: the list then says "There was a problem connecting online"
// in their place.
//
// The automatic start: with autoStart, the first row of the pack named
// packToStart starts its download once the window has opened.
//
// Message thread only.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "DownloadItemComponent.h"
#include "DownloadRecord.h"

namespace tonequill
{

class DownloadDisplayComponent : public juce::Component,
                                 public juce::AsyncUpdater
{
public:
    DownloadDisplayComponent (const juce::String& indexText, bool autoStart, const juce::String& packToStart);
    ~DownloadDisplayComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The automatic start. */
    void handleAsyncUpdate() override;

    /** Enables or disables the buttons of every row whose download is not running. */
    void setButtonsEnabled (bool enable);

    bool isAnyDownloadRunning() const;

    int getNumRows() const noexcept { return rows.size(); }
    DownloadItemComponent* getRow (int index) const noexcept { return rows[index]; }
    DownloadItemComponent* findRow (const juce::String& packName) const;

    /** Shown in place of the rows when the reply was not a pack index. */
    juce::Label problemLabel { "problemLabel", {} };

    const int rowHeight;

private:
    std::unique_ptr<juce::XmlElement> indexRoot;
    std::unique_ptr<DownloadRecord> record;
    juce::OwnedArray<DownloadItemComponent> rows;   // destroyed last first, before the record
    juce::String packToStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadDisplayComponent)
};

} // namespace tonequill
