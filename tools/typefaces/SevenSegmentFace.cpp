/*
 * Builds a typeface in memory whose glyphs are filled outlines of lit display segments. Tables map
 * characters to segment bits, addCell turns the bits into bevelled bars, and strokes and squares
 * supply accents and punctuation that the seven bars cannot show. Shapes are drawn upright in
 * shared cell coordinates, then addGlyph slants each one and stores it with its advance. The
 * tables do not overlap, so no character is added twice.
 */
#include "SevenSegmentFace.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tonequill
{

namespace
{
    // Geometry in the typeface's units: the font height is 1, the baseline is
    // at y 0 and y grows downwards, so the cell stands between -0.7 and 0.
    constexpr float kAscent = 0.85f;      // room above the cell for accents
    // The cell's edges are the centre lines of its bars, so the ink reaches half of kThickness
    // beyond them: from 0.035 to 0.465 across and from -0.735 to 0.035 down.
    constexpr float kLeft = 0.07f;
    constexpr float kRight = 0.43f;
    constexpr float kTop = -0.70f;
    constexpr float kMiddle = -0.35f;
    constexpr float kBottom = 0.0f;
    constexpr float kThickness = 0.07f;
    constexpr float kGap = 0.012f;        // between the ends of two segments
    // Leaves 0.09 between the right bars' centre line at 0.43 and the next glyph's origin.
    constexpr float kCellAdvance = 0.52f;
    constexpr float kNarrowAdvance = 0.22f;
    constexpr float kSlant = -0.1f;       // x grows by 0.1 per unit of height

    // Segment bits: a top, b upper right, c lower right, d bottom, e lower
    // left, f upper left, g middle.
    enum : std::uint8_t { a = 1, b = 2, c = 4, d = 8, e = 16, f = 32, g = 64 };

    /** A bevelled bar between two points on one axis, pointed at both ends. */
    void addSegment (juce::Path& path, juce::Point<float> start, juce::Point<float> end)
    {
        // The two points must differ, as their distance is a divisor below. For the top bar, from
        // (0.07, -0.70) to (0.43, -0.70), along is (1, 0) and across points down the page.
        const auto half = kThickness * 0.5f;
        const auto along = (end - start) / start.getDistanceFrom (end);
        const juce::Point<float> across { -along.y, along.x };
        // Both ends are drawn in by kGap, so upper right and lower right, which meet end to end,
        // lie 0.024 apart. At a corner the two 45 degree bevels run parallel, about 0.017 apart.
        const auto from = start + along * kGap;
        const auto to = end - along * kGap;

        // Six points: the tip, two shoulders set in by half the thickness, the far tip, and two
        // shoulders back. The top bar's first tip is at x 0.082 and its shoulders at x 0.117, y
        // -0.665 and -0.735.
        path.startNewSubPath (from);
        path.lineTo (from + (along + across) * half);
        path.lineTo (to + (across - along) * half);
        path.lineTo (to);
        path.lineTo (to - (along + across) * half);
        path.lineTo (from + (along - across) * half);
        path.closeSubPath();
    }

    /** The lit segments of one cell whose left edge is at x. */
    void addCell (juce::Path& path, std::uint8_t segments, float x)
    {
        const auto left = x + kLeft;
        const auto right = x + kRight;

        // Neighbouring bars share their end points, which is what lines up the gaps and bevels at
        // each corner.
        struct Bar { std::uint8_t bit; juce::Point<float> start, end; };
        const Bar bars[] {
            { a, { left, kTop },    { right, kTop } },
            { b, { right, kTop },   { right, kMiddle } },
            { c, { right, kMiddle }, { right, kBottom } },
            { d, { left, kBottom }, { right, kBottom } },
            { e, { left, kMiddle }, { left, kBottom } },
            { f, { left, kTop },    { left, kMiddle } },
            { g, { left, kMiddle }, { right, kMiddle } },
        };

        for (const auto& bar : bars)
            if ((segments & bar.bit) != 0)
                addSegment (path, bar.start, bar.end);
    }

    // Here x is the left edge but y is the vertical centre, so a square at kBottom straddles the
    // baseline just as the bottom bar does.
    void addSquare (juce::Path& path, float x, float y)
    {
        path.addRectangle (x, y - kThickness * 0.5f, kThickness, kThickness);
    }

    /** A bar of the segments' thickness along any line, as an outline. */
    void addStroke (juce::Path& path, juce::Point<float> start, juce::Point<float> end)
    {
        // Glyphs are filled, and a bare line encloses no area, so its stroked outline is added
        // instead. Unlike addSegment, this leaves no gap or point: the ends are cut square at the
        // given points.
        juce::Path line;
        line.startNewSubPath (start);
        line.lineTo (end);
        juce::Path outline;
        juce::PathStrokeType (kThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (outline, line);
        path.addPath (outline);
    }

    /** The two bars of a chevron pointing right (or left). */
    void addChevron (juce::Path& path, bool pointsRight)
    {
        const auto tipX = pointsRight ? kRight : kLeft;
        // Pointing right, the tip is at x 0.43 and the open ends at 0.11; pointing left, they are
        // at 0.07 and 0.39.
        const auto backX = pointsRight ? kLeft + 0.04f : kRight - 0.04f;
        // Both bars form one line so that the stroker mitres them at the tip; two separate strokes
        // with square ends would leave a notch there.
        juce::Path line;
        line.startNewSubPath (backX, kTop + 0.1f);
        line.lineTo (tipX, kMiddle);
        line.lineTo (backX, kBottom - 0.1f);
        juce::Path outline;
        juce::PathStrokeType (kThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (outline, line);
        path.addPath (outline);
    }

    //==============================================================================
    struct Letter
    {
        // Both cases must be given even when they look alike, since segmentsOf compares each
        // character exactly.
        char upper, lower;
        std::uint8_t upperSegments, lowerSegments;
    };

    // The classic seven-segment alphabet; where a display shows a letter in
    // one form only, both cases share it. M and W are drawn in two cells.
    const Letter kLetters[] {
        { 'A', 'a', a|b|c|e|f|g, a|b|c|d|e|g },
        { 'B', 'b', c|d|e|f|g,   c|d|e|f|g },
        { 'C', 'c', a|d|e|f,     d|e|g },
        { 'D', 'd', b|c|d|e|g,   b|c|d|e|g },
        { 'E', 'e', a|d|e|f|g,   a|b|d|e|f|g },
        { 'F', 'f', a|e|f|g,     a|e|f|g },
        { 'G', 'g', a|c|d|e|f,   a|b|c|d|f|g },
        { 'H', 'h', b|c|e|f|g,   c|e|f|g },
        { 'I', 'i', e|f,         e },
        { 'J', 'j', b|c|d|e,     b|c|d },
        { 'K', 'k', a|c|e|f|g,   a|c|e|f|g },
        { 'L', 'l', d|e|f,       e|f },
        { 'N', 'n', a|b|c|e|f,   c|e|g },
        { 'O', 'o', a|b|c|d|e|f, c|d|e|g },
        { 'P', 'p', a|b|e|f|g,   a|b|e|f|g },
        { 'Q', 'q', a|b|c|f|g,   a|b|c|f|g },
        { 'R', 'r', e|g,         e|g },
        { 'S', 's', a|c|d|f|g,   a|c|d|f|g },
        { 'T', 't', d|e|f|g,     d|e|f|g },
        { 'U', 'u', b|c|d|e|f,   c|d|e },
        { 'V', 'v', b|c|d|e|f,   c|d|e },
        { 'X', 'x', b|c|e|f|g,   b|c|e|f|g },
        { 'Y', 'y', b|c|d|f|g,   b|c|d|f|g },
        { 'Z', 'z', a|b|d|e|g,   a|b|d|e|g },
    };

    // A letter spread over two cells. The second cell lights no left bars, because the first
    // cell's right bar serves as the middle stem.
    struct WideLetter
    {
        char character;
        std::uint8_t first, second;
    };

    const WideLetter kWideLetters[] {
        { 'M', a|b|c|e|f, a|b|c },
        { 'm', c|e|g,     c|g },
        { 'W', b|c|d|e|f, b|c|d },
        { 'w', c|d|e,     c|d },
    };

    // Indexed by the digit's value, so the order must stay 0 to 9. Entry 7, for example, is a|b|c.
    const std::uint8_t kDigits[] {
        a|b|c|d|e|f, b|c, a|b|d|e|g, a|b|c|d|g, b|c|f|g,
        a|c|d|f|g, a|c|d|e|f|g, a|b|c, a|b|c|d|e|f|g, a|b|c|d|f|g
    };

    // Symbols that a cell can show.
    const std::pair<char, std::uint8_t> kCellSymbols[] {
        { '-', g }, { '_', d }, { '=', d|g }, { '(', a|d|e|f }, { '[', a|d|e|f },
        { ')', a|b|c|d }, { ']', a|b|c|d }, { '$', a|c|d|f|g }, { '*', a|b|f|g },
    };

    //==============================================================================
    enum class Accent { acute, tilde, diaeresis };

    struct AccentedLetter
    {
        // A full code point, since these letters lie outside ASCII. The base must be in kLetters,
        // or segmentsOf returns 0 and the accent stands alone.
        juce::juce_wchar character;
        char base;
        Accent accent;
    };

    // The accented letters of the course's Spanish texts.
    const AccentedLetter kAccentedLetters[] {
        { 0xe1, 'a', Accent::acute }, { 0xe9, 'e', Accent::acute }, { 0xed, 'i', Accent::acute },
        { 0xf3, 'o', Accent::acute }, { 0xfa, 'u', Accent::acute }, { 0xf1, 'n', Accent::tilde },
        { 0xfc, 'u', Accent::diaeresis },
        { 0xc1, 'A', Accent::acute }, { 0xc9, 'E', Accent::acute }, { 0xcd, 'I', Accent::acute },
        { 0xd3, 'O', Accent::acute }, { 0xda, 'U', Accent::acute }, { 0xd1, 'N', Accent::tilde },
        { 0xdc, 'U', Accent::diaeresis },
    };

    // The centre height of the accents. A level mark's lower edge is at -0.755, which leaves 0.02
    // above the top bar's upper edge at -0.735.
    constexpr float kAccentY = -0.79f;

    void addAccent (juce::Path& path, Accent accent)
    {
        // Accents are centred on the cell, at x 0.25, whichever bars the base letter lights; a
        // lower-case i has only its lower left bar, yet its accent stays in the middle.
        const auto centre = (kLeft + kRight) * 0.5f;

        switch (accent)
        {
            case Accent::acute:
                addStroke (path, { centre - 0.06f, kAccentY + 0.03f }, { centre + 0.06f, kAccentY - 0.03f });
                break;
            case Accent::tilde:
                addStroke (path, { kLeft + 0.04f, kAccentY }, { kRight - 0.04f, kAccentY });
                break;
            case Accent::diaeresis:
                addSquare (path, centre - 0.11f, kAccentY);
                addSquare (path, centre + 0.04f, kAccentY);
                break;
        }
    }

    // Returns 0 for a character that one cell cannot show, including M and W in both cases. The
    // caller takes that as a sign to add no glyph, leaving such characters to the other tables.
    std::uint8_t segmentsOf (char character)
    {
        for (const auto& letter : kLetters)
        {
            if (letter.upper == character) return letter.upperSegments;
            if (letter.lower == character) return letter.lowerSegments;
        }

        if (character >= '0' && character <= '9')
            return kDigits[character - '0'];

        for (const auto& symbol : kCellSymbols)
            if (symbol.first == character)
                return symbol.second;

        return 0;
    }

    // The new x is x - 0.1 y. Since y is negative above the baseline, the cell's top at -0.70
    // moves right by 0.07, while points on the baseline stay put.
    juce::AffineTransform slant()
    {
        return juce::AffineTransform::shear (kSlant, 0.0f);
    }

    // The path is taken by value, so the slant alters a copy. Glyphs with an outline must come
    // through here to lean alike, and must not be slanted beforehand.
    void addGlyph (juce::CustomTypeface& face, juce::juce_wchar character, juce::Path path, float advance)
    {
        path.applyTransform (slant());
        face.addGlyph (character, path, advance);
    }
}

std::unique_ptr<juce::CustomTypeface> makeSevenSegmentTypeface()
{
    auto face = std::make_unique<juce::CustomTypeface>();
    face->setCharacteristics ("Tonequill Segments", "Regular", kAscent, ' ');

    // Blanks have no segments, so the loop below could not supply them. The no-break space gets
    // the same advance as the ordinary one.
    face->addGlyph (' ', {}, kCellAdvance);
    face->addGlyph (0xa0, {}, kCellAdvance);

    // The tilde is 126, so the last increment gives 127, which still fits a signed char.
    for (char character = '!'; character <= '~'; ++character)
    {
        if (const auto segments = segmentsOf (character); segments != 0)
        {
            juce::Path path;
            addCell (path, segments, 0.0f);
            addGlyph (*face, (juce::juce_wchar) character, path, kCellAdvance);
        }
    }

    for (const auto& wide : kWideLetters)
    {
        juce::Path path;
        addCell (path, wide.first, 0.0f);
        // The second cell starts at 0.45, which puts its left edge at 0.52, 0.09 past the first
        // cell's right edge at 0.43.
        addCell (path, wide.second, kCellAdvance - kLeft);
        // The total is 0.97. The last bar's centre line is at 0.88, so the same 0.09 follows it as
        // in a single cell.
        addGlyph (*face, (juce::juce_wchar) wide.character, path, 2.0f * kCellAdvance - kLeft);
    }

    for (const auto& accented : kAccentedLetters)
    {
        juce::Path path;
        addCell (path, segmentsOf (accented.base), 0.0f);
        addAccent (path, accented.accent);
        addGlyph (*face, accented.character, path, kCellAdvance);
    }

    // Marks narrower than a cell.
    const auto dotX = 0.06f;
    const auto dotBottom = kBottom;
    // Here x is the bar's centre, whereas addSquare takes a left edge; callers add half the
    // thickness to line the two up.
    const auto upperBar = [] (juce::Path& path, float x) { addStroke (path, { x, kTop }, { x, kTop + 0.2f }); };

    // The drawing functions refer to this function's locals, so the table must not outlive the
    // call.
    struct Mark { juce::juce_wchar character; std::function<void (juce::Path&)> draw; float advance; };
    const std::vector<Mark> marks {
        { '.', [&] (juce::Path& p) { addSquare (p, dotX, dotBottom); }, kNarrowAdvance },
        { ',', [&] (juce::Path& p) { addSquare (p, dotX, dotBottom);
                                     // The tail drops to 0.12 below the baseline, within the 0.15
                                     // that an ascent of 0.85 leaves in a height of 1.
                                     addStroke (p, { dotX + kThickness, dotBottom }, { dotX, dotBottom + 0.12f }); }, kNarrowAdvance },
        { ':', [&] (juce::Path& p) { addSquare (p, dotX, -0.5f); addSquare (p, dotX, -0.15f); }, kNarrowAdvance },
        { ';', [&] (juce::Path& p) { addSquare (p, dotX, -0.5f); addSquare (p, dotX, dotBottom);
                                     addStroke (p, { dotX + kThickness, dotBottom }, { dotX, dotBottom + 0.12f }); }, kNarrowAdvance },
        { '!', [&] (juce::Path& p) { addStroke (p, { dotX + kThickness * 0.5f, kTop }, { dotX + kThickness * 0.5f, -0.2f });
                                     // The bar stops at -0.2 and the dot's upper edge is at
                                     // -0.035, a gap of 0.165.
                                     addSquare (p, dotX, dotBottom); }, kNarrowAdvance },
        { 0xa1, [&] (juce::Path& p) { addSquare (p, dotX, kTop);
                                      // The exclamation mark mirrored about kMiddle: -0.2 becomes
                                      // -0.5 and the dot moves to the top, which keeps the gap at
                                      // 0.165.
                                      addStroke (p, { dotX + kThickness * 0.5f, -0.5f }, { dotX + kThickness * 0.5f, kBottom }); }, kNarrowAdvance },
        { '\'', [&] (juce::Path& p) { upperBar (p, dotX + kThickness * 0.5f); }, kNarrowAdvance },
        { '"', [&] (juce::Path& p) { upperBar (p, dotX + kThickness * 0.5f); upperBar (p, dotX + kThickness * 2.0f); }, kNarrowAdvance + kThickness },
        { '|', [&] (juce::Path& p) { addCell (p, e | f, -kLeft + dotX); }, kNarrowAdvance },
        { '?', [&] (juce::Path& p) { addCell (p, a | b | g, 0.0f); addSquare (p, kLeft, dotBottom); }, kCellAdvance },
        { 0xbf, [&] (juce::Path& p) { addCell (p, d | e | g, 0.0f); addSquare (p, kRight - kThickness, kTop); }, kCellAdvance },
        { '>', [&] (juce::Path& p) { addChevron (p, true); }, kCellAdvance },
        { '<', [&] (juce::Path& p) { addChevron (p, false); }, kCellAdvance },
        { '/', [&] (juce::Path& p) { addStroke (p, { kLeft, kBottom }, { kRight, kTop }); }, kCellAdvance },
        { '\\', [&] (juce::Path& p) { addStroke (p, { kLeft, kTop }, { kRight, kBottom }); }, kCellAdvance },
        { '+', [&] (juce::Path& p) { addCell (p, g, 0.0f);
                                     // The upright crosses the middle bar at x 0.25 and runs from
                                     // -0.5 to -0.2, so it is centred on kMiddle.
                                     addStroke (p, { (kLeft + kRight) * 0.5f, kMiddle - 0.15f }, { (kLeft + kRight) * 0.5f, kMiddle + 0.15f }); }, kCellAdvance },
    };

    for (const auto& mark : marks)
    {
        juce::Path path;
        mark.draw (path);
        addGlyph (*face, mark.character, path, mark.advance);
    }

    return face;
}

} // namespace tonequill
