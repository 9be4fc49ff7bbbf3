#pragma once

// One row of the download list: a lesson pack's title and description, its
// primary and secondary picture buttons, a status line and a progress bar.
// The row owns the pack's download thread (Downloader.h) and is its owner:
// recordings and the final status reach it on the message thread.
//
// Its state comes from the status rules (DownloadRowRules.h) whenever it is
// built, and again after every run, pause and removal. The buttons:
//   primary    "download" or "continue" start a run, "pause" pauses it,
//              "remove" removes an installed pack;
//   secondary  "remove" for a partial pack.
// While a run goes on, a 500 ms tick reads the downloader's snapshot and
// shows the megabytes received and the time left; at its end the row is
// refreshed and tells of no connection or of items that did not arrive.
// A pause signals the thread and cancels its transfer, and the row shows
// "PAUSING" until the thread has ended. A removal takes two ticks: it shows
// "REMOVING", then deletes exactly what the pack's recorded items installed.
// While a run, pause or removal goes on, the window's other buttons are
// disabled, so one pack changes at a time.
//
// Destroying the row stops its thread and waits for it (Downloader.h); the
// thread never reaches a destroyed row.
//
// Message thread only.

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>
#include "DownloadRecord.h"
#include "DownloadRowRules.h"
#include "Downloader.h"
#include "ui/buttons/MyImageButton.h"
#include "ui/labels/PassThruLabel.h"

namespace tonequill
{

class DownloadItemComponent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::MultiTimer,
                              public DownloaderOwner
{
public:
    /** Finds or creates the pack's record entry, reconciles it with the disk
        and shows the pack's state. */
    DownloadItemComponent (juce::XmlElement& packElement, DownloadRecord& record);
    ~DownloadItemComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerID) override;

    /** The start checks, then a run: refused starts show why and change nothing. */
    void startDownload();

    /** After a run, pause or removal: the window's buttons on, the row
        refreshed, the archiver's metadata folders gone from the group folders. */
    void downloadFinished();

    /** The status rules; "endDownload" is logged only with sendEvent. */
    void refreshStatus (bool sendEvent);

    /** Shows the picture pair of a caption on a button; any other caption leaves it without pictures. */
    void setButtonImages (juce::ImageButton& button, const juce::String& caption);

    /** The list's enabling: only while no run goes on. */
    void setButtonsEnabled (bool enable);

    /** A run, or a pause that waits for the run to end, goes on. */
    bool isDownloadRunning() const;

    juce::String getPackName() const { return packElement.getStringAttribute ("name"); }
    PackState getState() const noexcept { return state; }
    const juce::String& getStatus() const noexcept { return status; }
    juce::XmlElement* getRecordEntry() const noexcept { return recordEntry; }
    Downloader& getDownloader() noexcept { return *downloader; }

    // DownloaderOwner
    void recordDownload (const DownloadJob& job) override;
    void setDownloadStatus (const juce::String& newStatus) override;

    /** The bar with the text the row gives it, drawn by the application's
        look-and-feel; never opaque. */
    class MyProgressBar : public juce::ProgressBar
    {
    public:
        explicit MyProgressBar (double& progressToWatch);
        ~MyProgressBar() override;

        void lookAndFeelChanged() override;

        /** Shows the text in place of a percentage, and keeps it. */
        void showText (const juce::String& text);

        juce::String shownText;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyProgressBar)
    };

    enum TimerIds { progressTimer = 0, removalTimer = 1, pauseTimer = 2 };
    static constexpr int kTickMs = 500;

    PassThruLabel nameLabel { "nameLabel", {} };
    MyImageButton primaryButton { "primaryButton" };
    MyImageButton secondaryButton { "secondaryButton" };
    PassThruLabel secondaryLabel { "secondaryLabel", {} };
    double progress = 0.0;
    MyProgressBar progressBar { progress };

private:
    void startRemoval();
    void pause();
    void progressTick();
    void pauseTick();
    void removalTick();
    void setWindowButtonsEnabled (bool enable);
    bool isCorePack() const;

    float runMegabytes = 0.0f;
    float alreadyMegabytes = 0.0f;
    PackState state = PackState::notDownloaded;
    juce::uint32 startTime = 0;
    bool finishing = false;
    juce::String currentItemName;
    juce::String status { kDownloadFinished };
    juce::String primaryCaption, secondaryCaption;

    juce::XmlElement& packElement;
    DownloadRecord& record;
    juce::XmlElement* recordEntry = nullptr;
    std::unique_ptr<Downloader> downloader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadItemComponent)
};

} // namespace tonequill
