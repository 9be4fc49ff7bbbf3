/*
 * Runs one pack's row as a small state machine. refreshStatus() derives the state, captions and
 * bar from the index and the record; a click then starts a download, a pause or a removal, and
 * each is finished by a timer of its own. While a download runs, status holds "running" and
 * progressTick() redraws the figures; setDownloadStatus() replaces the word and the next tick ends
 * the run. All three ways end in downloadFinished(), which gives the window its buttons back and
 * derives the state anew. recordEntry is null whenever the pack has no entry in the record.
 */
#include "DownloadItemComponent.h"

#include "ArchiveCheck.h"
#include "DownloadDisplayComponent.h"
#include "DownloadFolders.h"
#include "DownloadLayout.h"
#include "DownloadWindow.h"
#include "InstallPlaces.h"
#include "app/settings/ProgramFlags.h"
#include "app/settings/UsageEvents.h"
#include "ui/alerts/MyAlertWindow.h"
#include "ui/panels/DraggableViewport.h"
#include "ui/resources/EmbeddedPictures.h"

namespace tonequill
{

namespace
{
    constexpr const char* kRunning = "running";
    constexpr const char* kCorePack = "The Groundwork";
    // A value outside 0 to 1 makes JUCE's progress bar show its busy pattern instead of a filled
    // part, as the -1.0 used below does too.
    constexpr double kBusyProgress = 1.1;

    const juce::Colour kLabelText { 0xff363636 };
    const juce::Colour kBarBackground { 0xffebebeb };
    const juce::Colour kBarForeground { 0xff6dcff6 };
    constexpr float kNameFontHeight = 20.0f;
    constexpr float kStatusFontHeight = 12.0f;
    constexpr float kDescriptionFontHeight = 14.0f;
    constexpr float kDescriptionLineSpacing = 1.1f;

    /** The picture pair of a row caption: "downloadRow" + the caption, and its pressed picture. */
    juce::String pictureNameFor (const juce::String& caption)
    {
        return "downloadRow" + caption.substring (0, 1).toUpperCase() + caption.substring (1);
    }

    void setUpLabel (juce::Label& label, float fontHeight, juce::Justification justification)
    {
        label.setFont (juce::Font (fontHeight, juce::Font::plain));
        label.setJustificationType (justification);
        label.setEditable (false, false, false);
        label.setColour (juce::Label::textColourId, kLabelText);   // dark on the light panel
        label.setColour (juce::TextEditor::textColourId, kLabelText);
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    }

    void showMessage (const juce::String& title, const juce::String& message)
    {
        MyAlertWindow box (0, title, "close", message, nullptr, "stay");
    }
}

//==============================================================================
DownloadItemComponent::MyProgressBar::MyProgressBar (double& progressToWatch)
    : juce::ProgressBar (progressToWatch)
{
    // JUCE's bar keeps the reference and reads the number on its own timer, so the number has to
    // outlive the bar and is changed by plain assignment.
    setPercentageDisplay (false);
    setOpaque (false);
}

DownloadItemComponent::MyProgressBar::~MyProgressBar() = default;

void DownloadItemComponent::MyProgressBar::lookAndFeelChanged()
{
    // The base class takes the opaque flag from the look and feel, so it has to be cleared again
    // after that call.
    juce::ProgressBar::lookAndFeelChanged();
    setOpaque (false);
}

void DownloadItemComponent::MyProgressBar::showText (const juce::String& text)
{
    shownText = text;
    setPercentageDisplay (false);
    setTextToDisplay (text);
    repaint();
}

//==============================================================================
DownloadItemComponent::DownloadItemComponent (juce::XmlElement& pack, DownloadRecord& downloadRecord)
    : packElement (pack), record (downloadRecord)
{
    setUpLabel (nameLabel, kNameFontHeight, juce::Justification::centredLeft);
    setUpLabel (secondaryLabel, kStatusFontHeight, juce::Justification::centredRight);
    nameLabel.passThrough = true;
    secondaryLabel.passThrough = true;
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (primaryButton);
    addChildComponent (secondaryButton);
    addChildComponent (secondaryLabel);
    primaryButton.addListener (this);
    secondaryButton.addListener (this);

    progressBar.setColour (juce::ProgressBar::backgroundColourId, kBarBackground);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, kBarForeground);
    addAndMakeVisible (progressBar);

    // The entry has to be found or made, and reconciled with the index, before refreshStatus()
    // reads it and buildJobs() plans from it. If it is still null after createEntry(),
    // startDownload() tries again.
    recordEntry = record.findEntry (getPackName());
    if (recordEntry == nullptr)
        recordEntry = record.createEntry (packElement);
    if (recordEntry != nullptr)
        record.reconcile (*recordEntry, packElement);

    // No event here: opening the list ends no download. The downloader does not exist yet, so
    // nothing up to this point may call isDownloadRunning().
    refreshStatus (false);

    downloader = std::make_unique<Downloader> (*this);
    downloader->buildJobs (packElement, recordEntry);

    if (isCorePack())
        primaryButton.setEnabled (false);
}

DownloadItemComponent::~DownloadItemComponent()
{
    stopTimer (progressTimer);
    stopTimer (removalTimer);
    stopTimer (pauseTimer);
    // The downloader was given this row, so its run has to be over before the row's remaining
    // members are destroyed.
    downloader.reset();   // stops the run and waits for it
}

bool DownloadItemComponent::isCorePack() const
{
    return packElement.getStringAttribute ("displayName") == kCorePack;
}

//==============================================================================
void DownloadItemComponent::mouseDown (const juce::MouseEvent& e)
{
    // The three mouse methods hand their event to the viewport, so a drag on a row reaches the
    // list. The event is converted because a position within the row means another place in the
    // viewport.
    if (auto* viewport = findParentComponentOfClass<DraggableViewport>())
        viewport->mouseDown (e.getEventRelativeTo (viewport));
}

void DownloadItemComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* viewport = findParentComponentOfClass<DraggableViewport>())
        viewport->mouseDrag (e.getEventRelativeTo (viewport));
}

void DownloadItemComponent::mouseUp (const juce::MouseEvent& e)
{
    if (auto* viewport = findParentComponentOfClass<DraggableViewport>())
        viewport->mouseUp (e.getEventRelativeTo (viewport));
}

void DownloadItemComponent::paint (juce::Graphics& g)
{
    const auto description = packElement.getStringAttribute ("description");
    if (description.isEmpty())
        return;

    juce::AttributedString text;
    text.append (juce::translate (description), juce::Font (kDescriptionFontHeight, juce::Font::plain),
                 juce::Colours::black);
    text.setLineSpacing (kDescriptionLineSpacing);
    text.setWordWrap (juce::AttributedString::byWord);
    text.draw (g, DownloadLayout::getDescriptionArea());
}

void DownloadItemComponent::resized()
{
    const auto bounds = DownloadLayout::getRowBounds (getWidth());
    nameLabel.setBounds (bounds.nameLabel);
    primaryButton.setBounds (bounds.primaryButton);
    secondaryButton.setBounds (bounds.secondaryButton);
    secondaryLabel.setBounds (bounds.secondaryLabel);
    progressBar.setBounds (bounds.progressBar);
}

//==============================================================================
void DownloadItemComponent::setButtonImages (juce::ImageButton& button, const juce::String& caption)
{
    static const juce::StringArray captions { "download", "pause", "continue", "remove", "update" };
    if (! captions.contains (caption))
    {
        button.setImages (false, true, true, {}, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
        return;
    }

    const auto name = pictureNameFor (caption);
    showButtonPictures (button, EmbeddedPictures::get (name.toRawUTF8()),
                        EmbeddedPictures::get ((name + "Pressed").toRawUTF8()));
}

void DownloadItemComponent::refreshStatus (bool sendEvent)
{
    const auto shown = describePack (packElement, recordEntry);
    state = shown.state;
    if (state == PackState::partial)
        alreadyMegabytes = shown.alreadyMegabytes;
    progress = shown.progress;
    primaryCaption = shown.primaryCaption;
    secondaryCaption = shown.secondaryCaption;

    setButtonImages (primaryButton, primaryCaption);
    setButtonImages (secondaryButton, secondaryCaption);
    progressBar.showText (shown.barText);
    secondaryLabel.setText ({}, juce::dontSendNotification);
    nameLabel.setText (juce::translate (packElement.getStringAttribute ("displayName")), juce::dontSendNotification);
    secondaryButton.setVisible (secondaryCaption.isNotEmpty());

    // Only downloadFinished() asks for the event, so it is logged after a run or a pause, and not
    // after a removal that leaves the pack neither partial nor installed.
    if (sendEvent && (state == PackState::partial || state == PackState::installed))
    {
        juce::StringPairArray parameters;
        parameters.set ("name", getPackName());
        parameters.set ("status", state == PackState::installed ? "complete" : "partial");
        parameters.set ("percentComplete", formatDecimal (progress));
        logUsageEvent ("endDownload", parameters);
    }

    resized();
    secondaryLabel.setVisible (secondaryLabel.getText().isNotEmpty());
}

void DownloadItemComponent::setButtonsEnabled (bool enable)
{
    // The running row keeps its buttons as they are, so its Pause button still works while the
    // other rows are disabled.
    if (isDownloadRunning())
        return;

    primaryButton.setEnabled (enable && ! isCorePack());
    secondaryButton.setEnabled (enable);
}

bool DownloadItemComponent::isDownloadRunning() const
{
    // The thread may have ended while its final status is still on its way.
    return status == kRunning || downloader->isRunning();
}

void DownloadItemComponent::setWindowButtonsEnabled (bool enable)
{
    if (auto* window = findParentComponentOfClass<DownloadComponent>())
        window->setButtonsEnabled (enable);
    else if (auto* list = findParentComponentOfClass<DownloadDisplayComponent>())
        list->setButtonsEnabled (enable);
}

//==============================================================================
void DownloadItemComponent::startDownload()
{
    if (isDownloadRunning())
        return;

    if (const auto check = checkStart (packElement, recordEntry); check.refused)
    {
        juce::StringPairArray parameters;
        parameters.set ("name", getPackName());
        parameters.set ("reason", check.reason);
        logUsageEvent ("failedDownload", parameters);
        showMessage (check.title, check.message);
        return;
    }

    // pauseTick() and removalTick() can have dropped the entry since the constructor made it.
    if (recordEntry == nullptr)
        recordEntry = record.createEntry (packElement);

    startTime = juce::Time::getMillisecondCounter();
    finishing = false;
    currentItemName = {};
    // Set before start(), so that a status reported at once is not overwritten, and before the
    // window's buttons go off, so that setButtonsEnabled() passes over this row and Pause stays
    // usable.
    status = kRunning;
    progress = -1.0;
    progressBar.showText (getStatusWord ("PREPARING"));
    setButtonImages (primaryButton, "pause");
    secondaryButton.setVisible (false);
    secondaryLabel.setVisible (false);
    // Only what is not yet installed counts for this run: a pack of 120 MB with 20 MB installed
    // leaves 100 MB.
    runMegabytes = truncateToTenths (getPackMegabytes (packElement) - getInstalledMegabytes (recordEntry));

    downloader->buildJobs (packElement, recordEntry);
    downloader->start();
    setWindowButtonsEnabled (false);

    juce::StringPairArray parameters;
    parameters.set ("name", getPackName());
    parameters.set ("size", formatDecimal (runMegabytes));
    logUsageEvent ("startDownload", parameters);
    startTimer (progressTimer, kTickMs);
}

void DownloadItemComponent::buttonClicked (juce::Button* button)
{
    if (button == &primaryButton)
    {
        // status is tested first: during a run, state still says what the pack was before it,
        // because refreshStatus() does not run until the end.
        if (status == kRunning)
            pause();
        else if (state == PackState::notDownloaded || state == PackState::partial)
            startDownload();
        else
            startRemoval();
    }
    else if (button == &secondaryButton && state == PackState::partial && ! isDownloadRunning())
    {
        startRemoval();
    }
}

void DownloadItemComponent::pause()
{
    // This only asks; pauseTick() waits for the run to end. The progress timer is stopped so that
    // progressTick() does not handle that end as well and show its messages. The Pause button is
    // switched off directly, because setButtonsEnabled() skips a row that is still running.
    downloader->requestStop();
    stopTimer (progressTimer);
    setWindowButtonsEnabled (false);
    primaryButton.setEnabled (false);
    startTimer (pauseTimer, kTickMs);
}

void DownloadItemComponent::startRemoval()
{
    // The deleting is left to the timer, so that the bar can be painted first. With the buttons
    // off, no click can start a run meanwhile.
    primaryButton.setEnabled (false);
    secondaryButton.setVisible (false);
    secondaryLabel.setVisible (false);
    setWindowButtonsEnabled (false);
    startTimer (removalTimer, kTickMs);
}

void DownloadItemComponent::timerCallback (int timerID)
{
    switch (timerID)
    {
        case progressTimer: progressTick(); break;
        case pauseTimer:    pauseTick(); break;
        case removalTimer:  removalTick(); break;
        default: break;
    }
}

void DownloadItemComponent::progressTick()
{
    const auto now = downloader->getProgress();
    finishing = now.finishing;

    ProgressFigures figures;
    figures.runMegabytes = runMegabytes;
    figures.alreadyMegabytes = alreadyMegabytes;
    figures.partial = state == PackState::partial;
    figures.remainingMegabytes = getRemainingMegabytes (now.transferring, now.totalLength, now.bytesReceived,
                                                        now.laterMegabytes);
    figures.elapsedMs = (double) (juce::Time::getMillisecondCounter() - startTime);
    figures.finishing = finishing;

    const auto shown = describeProgress (figures);
    if (shown.progressShown)
        progress = shown.progress;
    if (shown.textShown)
        progressBar.showText (shown.barText);

    // Takes the name from the previous tick as well as the new one, so currentItemName may be
    // updated only afterwards.
    if (isLaunchReached (currentItemName, now.itemName, now.launchInstalled, getPackName()))
        lastDownloadedPack = getPackName();
    currentItemName = now.itemName;
    progressBar.repaint();

    if (status == kRunning)
        return;

    // The timer stops first, so the end is handled once. The ending is copied before status is
    // overwritten, and the row is refreshed before a message appears. Other endings show no
    // message.
    stopTimer (progressTimer);
    const auto ended = status;
    status = kDownloadFinished;
    downloadFinished();

    if (ended == kDownloadFinishedNoInternet)
        showMessage (TRANS ("There appears to be a problem connecting to the internet"),
                     TRANS ("Check your internet settings, and try again"));
    else if (ended == kDownloadFinishedWithMissing)
        showMessage (TRANS ("One or more items in the download didn't make it"),
                     TRANS ("Please press the Continue button to retry the missing items"));
}

void DownloadItemComponent::pauseTick()
{
    // Waits for both the status and the thread, because the entry must not be removed while the
    // run can still record into it.
    if (isDownloadRunning())
    {
        progress = kBusyProgress;
        progressBar.showText (getStatusWord ("PAUSING"));
        return;
    }

    // A pause before anything was installed takes the entry back. The part files are not touched
    // here, so bytes already received stay on disk.
    if (recordEntry != nullptr && isNothingInstalled (recordEntry))
    {
        record.removeEntry (recordEntry);
        recordEntry = nullptr;
    }
    stopTimer (pauseTimer);
    downloadFinished();
}

void DownloadItemComponent::removalTick()
{
    // The first tick only puts the word up and returns, so the message loop can paint it; a later
    // tick finds it in shownText and does the deleting, which holds that loop until it is done.
    if (progressBar.shownText != getStatusWord ("REMOVING"))
    {
        progress = -1.0;
        progressBar.showText (getStatusWord ("REMOVING"));
        return;
    }

    if (recordEntry != nullptr)
    {
        // planRemoval() reads the entry, so the files go first and the entry after them. If the
        // program ends in between, the record still lists the pack.
        for (const auto& location : planRemoval (packElement, *recordEntry))
            location.deleteRecursively();

        record.removeEntry (recordEntry);
        recordEntry = nullptr;
    }

    // The pack's paused transfers go with it; no thread runs while a removal does.
    for (auto* group : packElement.getChildIterator())
        for (auto* item : group->getChildIterator())
            PartFiles::of (getDownloadsFolder(), getItemUrl (*item)).remove();
    // With no index given, only staging folders are deleted, so the paused transfers of other
    // packs stay.
    cleanDownloadsFolder (nullptr);

    if (lastDownloadedPack == getPackName())
        lastDownloadedPack = {};

    stopTimer (removalTimer);
    downloadFinished();
}

void DownloadItemComponent::downloadFinished()
{
    setWindowButtonsEnabled (true);
    refreshStatus (true);

    for (auto* group : packElement.getChildIterator())
    {
        // Looks for an archiver's metadata folder lying directly in the group's folder. A refused
        // place is skipped, and a link is left alone, so that its target is not touched.
        const auto place = resolveItemPlace ({ group->getStringAttribute ("dir"), group->getStringAttribute ("path"),
                                               {}, kArchiverMetadataFolder, {}, {} });
        if (place.isAccepted() && place.location.isDirectory() && ! place.location.isSymbolicLink())
            place.location.deleteRecursively();
    }
}

//==============================================================================
void DownloadItemComponent::recordDownload (const DownloadJob& job)
{
    if (recordEntry != nullptr)
        record.recordDownload (*recordEntry, job);
}

void DownloadItemComponent::setDownloadStatus (const juce::String& newStatus)
{
    // Only stores the word; the next progressTick() or pauseTick() acts on it. Anything but
    // "running" counts as the end.
    status = newStatus;
}

} // namespace tonequill
