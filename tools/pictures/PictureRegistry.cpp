/*
 * Joins the entry lists of the drawing families into one table and works out the name each frame
 * is stored under. The generator walks the table in the order built here and asks for a name per
 * frame. Names are not compared in this code; a clash comes to light when the generator adds the
 * picture to its writer.
 */
#include "PictureRegistry.h"

namespace tonequill
{

// One function per drawing file. To add a family: write its drawing file with
// a function like these, declare it here and add it to the list below.
PictureList getKnobPictures();
PictureList getSliderPictures();
PictureList getScrollbarPictures();
PictureList getTickBoxPictures();
PictureList getButtonPictures();
PictureList getComboPictures();
PictureList getFieldPictures();
PictureList getAlertPictures();
PictureList getPanelPictures();
PictureList getControllerPictures();
PictureList getDevicePictures();
PictureList getHeaderPictures();
PictureList getDialogPictures();
PictureList getChallengePictures();
PictureList getStandalonePictures();
PictureList getLessonPictures();
PictureList getHelpVideoPictures();
PictureList getHomePictures();
PictureList getFinishPictures();
PictureList getSidebarPictures();
PictureList getUserPictures();
PictureList getFeedbackPictures();
PictureList getDownloadPictures();
PictureList getQuizPictures();

// Builds a new list on each call. The entries are copied with their name pointers, not the text,
// so a family's names must outlive its list, as string literals do.
PictureList getAllPictures()
{
    PictureList all;

    // The braces hold function pointers of one type, so a family function with another signature
    // does not compile here.
    for (auto* family : { getKnobPictures,
                          getSliderPictures,
                          getScrollbarPictures,
                          getTickBoxPictures,
                          getButtonPictures,
                          getComboPictures,
                          getFieldPictures,
                          getAlertPictures,
                          getPanelPictures,
                          getControllerPictures,
                          getDevicePictures,
                          getHeaderPictures,
                          getDialogPictures,
                          getChallengePictures,
                          getStandalonePictures,
                          getLessonPictures,
                          getHelpVideoPictures,
                          getHomePictures,
                          getFinishPictures,
                          getSidebarPictures,
                          getUserPictures,
                          getFeedbackPictures,
                          getDownloadPictures,
                          getQuizPictures })
    {
        // Kept in a local because both iterators must come from the same vector; calling family()
        // once for each would mix two temporaries.
        const auto entries = family();
        all.insert (all.end(), entries.begin(), entries.end());
    }

    return all;
}

juce::String getStoredPictureName (const PictureEntry& entry, int frame)
{
    // A single picture gets no suffix, whatever frame is passed.
    if (entry.frames <= 1)
        return entry.name;

    // Frame 3 of "dial" gives "dial_03". The padding is a minimum width, so frame 100 gives
    // "dial_100", which no longer sorts after "dial_99" by name.
    return juce::String (entry.name) + "_" + juce::String (frame).paddedLeft ('0', 2);
}

} // namespace tonequill
