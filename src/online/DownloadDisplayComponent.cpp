/*
 * Builds the rows from the index text and passes window-wide requests on to them. The
 * constructor's order matters: the index is parsed and the record opened first, because each row
 * is given references to its pack element and to the record; the downloads folder is cleaned
 * before any row can start a run; the size is set once the rows exist, because setting it lays
 * them out. The automatic start is left to the message loop.
 */
#include "DownloadDisplayComponent.h"

#include "DownloadFolders.h"
#include "DownloadLayout.h"
#include "PackIndex.h"

namespace tonequill
{

namespace
{
    constexpr const char* kCorePack = "The Groundwork";
    const juce::Colour kLineColour { 0xff363636 };
}

DownloadDisplayComponent::DownloadDisplayComponent (const juce::String& indexText, bool autoStart,
                                                    const juce::String& packName)
    : rowHeight (DownloadLayout::kRowHeight), packToStart (packName)
{
    indexRoot = parsePackIndex (indexText);

    record = DownloadRecord::open();
    if (auto log = openDownloadLog (getDownloadLogFolder().getChildFile (kDownloadListLogName), "DownloadDisplay"))
        log->logMessage (record->getFile().loadFileAsString());

    // No download runs before the list has opened.
    cleanDownloadsFolder (indexRoot.get());

    if (indexRoot != nullptr)
    {
        for (auto* pack : indexRoot->getChildIterator())
        {
            if (pack->getStringAttribute ("name") == kCorePack)
                continue;
            addAndMakeVisible (rows.add (std::make_unique<DownloadItemComponent> (*pack, *record)));
        }
    }

    problemLabel.setText (TRANS ("There was a problem connecting online"), juce::dontSendNotification);
    problemLabel.setJustificationType (juce::Justification::centred);
    problemLabel.setFont (juce::Font (20.0f, juce::Font::plain));
    problemLabel.setColour (juce::Label::textColourId, kLineColour);
    addChildComponent (problemLabel);
    problemLabel.setVisible (indexRoot == nullptr);

    // The problem text takes the place of one row.
    const int shownRows = indexRoot == nullptr ? 1 : rows.size();
    // An index that parses but yields no row makes the list 0 pixels high, with no problem text.
    setSize (DownloadLayout::kWindowWidth, shownRows * rowHeight);

    // startDownload() looks for the window among the row's parents, and the list has none while it
    // is being constructed.
    if (autoStart)
        triggerAsyncUpdate();
}

DownloadDisplayComponent::~DownloadDisplayComponent()
{
    // A start still queued must not reach the rows once they are gone. Each row waits for its own
    // run to end as it is deleted, so closing the list can block for a moment.
    cancelPendingUpdate();
    rows.clear (true);
}

void DownloadDisplayComponent::paint (juce::Graphics& g)
{
    g.setColour (kLineColour);
    const auto end = (float) DownloadLayout::getSeparatorEnd (getWidth());
    for (const auto y : DownloadLayout::getSeparatorLines (rows.size()))
        g.drawLine (10.0f, (float) y, end, (float) y);
}

void DownloadDisplayComponent::resized()
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, DownloadLayout::getRowTop (i), getWidth(), rowHeight);
    problemLabel.setBounds (getLocalBounds().withHeight (rowHeight));
}

void DownloadDisplayComponent::handleAsyncUpdate()
{
    if (auto* row = findRow (packToStart))
        row->startDownload();
}

void DownloadDisplayComponent::setButtonsEnabled (bool enable)
{
    for (auto* row : rows)
        row->setButtonsEnabled (enable);
}

bool DownloadDisplayComponent::isAnyDownloadRunning() const
{
    for (auto* row : rows)
        if (row->isDownloadRunning())
            return true;
    return false;
}

DownloadItemComponent* DownloadDisplayComponent::findRow (const juce::String& packName) const
{
    for (auto* row : rows)
        if (row->getPackName() == packName)
            return row;
    return nullptr;
}

} // namespace tonequill
