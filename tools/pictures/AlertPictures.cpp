// The message box: its background, a light grey plate with a pale red warning
// triangle at its left, and the keyword buttons, each a grey push button with
// its word in capitals and a darker, sunken pressed form.

#include "PictureRegistry.h"
#include "PictureStyle.h"
#include "PushButtonDrawing.h"
#include <utility>

namespace tonequill
{

namespace
{
    using namespace PictureStyle;

    // The background's gradient and borders follow the frame, but the warning triangle and its
    // mark stand at fixed pixel positions within this size, so a new size leaves them where they
    // are.
    constexpr int kBoxWidth = 587;
    constexpr int kBoxHeight = 216;

    const juce::Colour kBoxTop          { 0xfff4f4f4 };
    const juce::Colour kBoxBottom       { 0xffd6d6d6 };
    const juce::Colour kBoxEdge         { 0xff7d7d7d };
    const juce::Colour kWarningFill     { 0xfff6cdc6 };
    const juce::Colour kWarningEdge     { 0xffe7a99f };
    const juce::Colour kWarningMark     { 0xffd8796b };

    // The warning triangle's corners: it stands at the box's left, left of the
    // title and message.
    const juce::Point<float> kTriangleTop    { 62.0f, 50.0f };
    // The lower corners share one y and lie 44 pixels either side of the top corner's x (62 - 18
    // and 106 - 62). This symmetry lets the exclamation mark take its centre line from the top
    // corner alone.
    const juce::Point<float> kTriangleLeft   { 18.0f, 132.0f };
    const juce::Point<float> kTriangleRight  { 106.0f, 132.0f };
    constexpr float kTriangleCorner = 9.0f;

    void drawWarningTriangle (juce::Graphics& g)
    {
        juce::Path triangle;
        triangle.addTriangle (kTriangleTop, kTriangleLeft, kTriangleRight);
        // Rounded before anything is drawn, so that highlight, fill and edge follow one outline.
        triangle = triangle.createPathWithRoundedCorners (kTriangleCorner);

        drawLowerHighlight (g, triangle, 0.7f);
        g.setGradientFill (verticalGradient (kWarningFill.brighter (0.06f), kWarningFill.darker (0.04f),
                                             triangle.getBounds()));
        g.fillPath (triangle);
        g.setColour (kWarningEdge);
        g.strokePath (triangle, juce::PathStrokeType (1.5f));

        // The exclamation mark: a tapering bar and a dot.
        const auto cx = kTriangleTop.x;
        juce::Path bar;
        // The bar narrows from 9 pixels at y 76 to 4.4 at y 109. The dot runs from 114 to 122,
        // which leaves 5 pixels above it and 10 down to the triangle's base.
        bar.startNewSubPath (cx - 4.5f, 76.0f);
        bar.lineTo (cx + 4.5f, 76.0f);
        bar.lineTo (cx + 2.2f, 109.0f);
        bar.lineTo (cx - 2.2f, 109.0f);
        bar.closeSubPath();
        bar = bar.createPathWithRoundedCorners (2.0f);
        g.setColour (kWarningMark);
        g.fillPath (bar);
        g.fillEllipse (cx - 4.0f, 114.0f, 8.0f, 8.0f);
    }

    void drawBackground (juce::Graphics& g, const PictureFrame& frame)
    {
        const auto area = frame.bounds();
        g.setGradientFill (verticalGradient (kBoxTop, kBoxBottom, area));
        g.fillRect (area);

        g.setColour (kHighlight.withAlpha (0.9f));
        // The light frame is set in by one pixel, so that the dark edge drawn next lies around it
        // instead of over it.
        g.drawRect (area.reduced (1.0f), 1.0f);
        g.setColour (kBoxEdge);
        g.drawRect (area, 1.0f);

        drawWarningTriangle (g);
    }

    //==============================================================================
    struct KeyPicture
    {
        const char* word;
        const char* name;
        const char* pressedName;
        int width, height;
        // Kept apart from the plain size because the two can differ: RESTART is 33 pixels high,
        // but 32 when pressed.
        int pressedWidth, pressedHeight;
    };

    // A key's index in this table is the template argument of its drawKey, so the word, the names
    // and the sizes of one button stay together in one row.
    constexpr KeyPicture kKeys[] {
        { "CLOSE",   "alertClose",   "alertClosePressed",   57, 32, 57, 32 },
        { "RESET",   "alertReset",   "alertResetPressed",   57, 32, 57, 32 },
        { "NEW",     "alertNew",     "alertNewPressed",     57, 32, 57, 32 },
        { "YES",     "alertYes",     "alertYesPressed",     57, 33, 57, 33 },
        { "NO",      "alertNo",      "alertNoPressed",      57, 33, 57, 33 },
        { "CANCEL",  "alertCancel",  "alertCancelPressed",  57, 33, 57, 33 },
        { "STAY",    "alertStay",    "alertStayPressed",    57, 32, 57, 32 },
        { "GO BACK", "alertGoBack",  "alertGoBackPressed",  61, 32, 61, 32 },
        { "LOAD",    "alertLoad",    "alertLoadPressed",    57, 32, 57, 32 },
        { "RESUME",  "alertResume",  "alertResumePressed",  60, 32, 60, 32 },
        { "RESTART", "alertRestart", "alertRestartPressed", 62, 33, 62, 32 },
        { "FIND",    "alertFind",    "alertFindPressed",    57, 32, 57, 32 },
        { "SWITCH",  "alertSwitch",  "alertSwitchPressed",  57, 32, 57, 32 },
        { "IMPORT",  "alertImport",  "alertImportPressed",  57, 32, 57, 32 },
        { "CHOOSE",  "alertChoose",  "alertChoosePressed",  65, 32, 65, 32 },
    };

    constexpr int kNumKeys = (int) std::size (kKeys);
    static_assert (kNumKeys == 15, "every keyword of the message box has a picture pair");

    constexpr float kKeyCorner = 5.0f;
    constexpr float kKeyFontHeight = 11.0f;

    // Key and state are template arguments because a drawing function receives only the graphics
    // and the frame, and neither tells which button is meant. Each row of the table thus gets two
    // functions of its own.
    template <int key, bool pressed>
    void drawKey (juce::Graphics& g, const PictureFrame& frame)
    {
        // The plate comes first, as it would cover the word, and it returns the area in which the
        // word belongs.
        const auto labelArea = PushButtonDrawing::drawPlate (g, frame, kKeyCorner, pressed);
        PushButtonDrawing::drawLabel (g, kKeys[key].word, labelArea, kKeyFontHeight, pressed);
    }

    // Each fold over the comma runs from left to right, so all plain pictures are added in table
    // order, then all pressed ones. With 15 keys and the background the list ends up with 31
    // entries.
    template <int... keys>
    void addKeys (PictureList& list, std::integer_sequence<int, keys...>)
    {
        (list.push_back ({ kKeys[keys].name, kKeys[keys].width, kKeys[keys].height, 1, drawKey<keys, false> }), ...);
        (list.push_back ({ kKeys[keys].pressedName, kKeys[keys].pressedWidth, kKeys[keys].pressedHeight, 1,
                           drawKey<keys, true> }), ...);
    }
}

PictureList getAlertPictures()
{
    PictureList list { { "alertBackground", kBoxWidth, kBoxHeight, 1, drawBackground } };
    addKeys (list, std::make_integer_sequence<int, kNumKeys>());
    return list;
}

} // namespace tonequill
