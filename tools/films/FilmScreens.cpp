/*
 * Draws the pictures that a film's scenes are made of, and keeps the table that finds a screen by
 * name. An entry of the table says which attributes the screen accepts and which function draws
 * it. That function takes a scene, the stage and the held keys, paints a fresh image and records,
 * as it goes, the rectangles a highlight or zoom may name, so picture and places come from the
 * same numbers. Where the synth host is part of the screen, its places are not copied but asked of
 * the stage on demand. The Home screen is laid out from a course map, read anew for each drawing.
 */
#include "FilmScreens.h"

#include "FilmDrawing.h"
#include "FilmScript.h"
#include "FilmStage.h"
#include "app/settings/OutsideXml.h"
#include "ui/resources/EmbeddedTypefaces.h"
#include "users/CourseTree.h"

namespace tonequill
{

namespace
{
    using namespace FilmDrawing;

    // A screen exists for scripts only once it has an entry here. The table is built at the first
    // call and never changed, so the pointers that findFilmScreen and findSetting hand out stay
    // valid for as long as the program runs. In a setting, an empty list of choices admits any
    // value.
    const std::vector<FilmScreen>& getScreens()
    {
        const juce::StringArray letters { "a", "b", "c", "d" };
        static const std::vector<FilmScreen> screens {
            { "title", { { "title" }, { "subtitle" } }, false, drawTitleScreen },
            { "synth", {}, true, drawSynthScreen },
            { "standalone", { { "preset" } }, true, drawStandaloneScreen },
            { "demonstration", { { "lesson" } }, false, drawDemonstrationScreen },
            { "challenge",
              { { "lesson" }, { "button", { "START", "SUBMIT", "NEXT", "FINISH" } }, { "showing", { "mine", "hidden" } },
                { "cover", { "none", "hidden", "scored" } } },
              true, drawChallengeScreen },
            { "result", { { "lesson" }, { "stars", { "0", "1", "2", "3" } } }, false, drawResultScreen },
            { "quiz",
              { { "lesson" }, { "question" }, { "answers" }, { "chosen", letters }, { "answer", letters },
                { "audio", { "true", "false" } } },
              false, drawQuizScreen },
            { "home", { { "course", {}, true }, { "current" } }, false, drawHomeScreen },
        };
        return screens;
    }

    //==============================================================================
    // The title card.
    constexpr int kTitleWidth = 640;
    constexpr int kTitleHeight = 300;
    const juce::Colour kTitleTop { 0xff2c4356 };
    const juce::Colour kTitleBottom { 0xff15191d };

    //==============================================================================
    // The standalone synth screen, as the program lays it out.
    constexpr int kModuleWidth = 652;
    constexpr int kModuleHeight = 561;
    // A host as large as the synth screen, 645 x 454, ends here at x 649 and y 491: inside the
    // module's width of 652 and above the row of buttons, which starts at y 508.
    const juce::Point<int> kStandaloneHost { 4, 37 };
    // This list and the two after it belong together by index, and drawStandaloneScreen loops over
    // the length of this one. A button added here needs its name and its word at the same
    // position.
    const juce::Rectangle<int> kStandaloneButtons[] { { 7, 518, 57, 32 }, { 400, 518, 57, 32 }, { 462, 518, 57, 32 } };
    const char* const kStandaloneButtonNames[] { "resetButton", "loadButton", "saveButton" };
    const char* const kStandaloneButtonWords[] { "RESET", "LOAD", "SAVE" };
    const juce::Rectangle<int> kUpButton { 145, 518, 29, 32 };
    const juce::Rectangle<int> kDownButton { 174, 518, 28, 32 };
    const juce::Rectangle<int> kPresetBox { 206, 520, 188, 25 };
    const juce::Rectangle<int> kFixedButton { 544, 508, 85, 45 };
    const juce::Rectangle<int> kCloseButton { 5, 2, 30, 31 };

    void drawArrowHalf (juce::Graphics& g, juce::Rectangle<int> area, bool up)
    {
        drawPushButton (g, area, {}, 10.0f, 6.0f);
        // The arrow is 10 wide and 5.5 high, its base 2.5 from this point and its tip 3 on the
        // other side. Up and down mirror each other, so a change to one triangle belongs in the
        // other too.
        const auto centre = area.toFloat().getCentre().translated (0.0f, -1.0f);
        juce::Path arrow;
        const float s = 5.0f;
        if (up)
            arrow.addTriangle (centre.x - s, centre.y + s * 0.5f, centre.x + s, centre.y + s * 0.5f, centre.x, centre.y - s * 0.6f);
        else
            arrow.addTriangle (centre.x - s, centre.y - s * 0.5f, centre.x + s, centre.y - s * 0.5f, centre.x, centre.y + s * 0.6f);
        g.setColour (juce::Colour (0xff393939));
        g.fillPath (arrow);
    }

    //==============================================================================
    // The main window with the table of contents and the Home screen.
    constexpr int kHomeWidth = 992;
    constexpr int kHomeHeight = 650;
    const juce::Rectangle<int> kHomeModule { 335, 53, 652, 561 };
    const juce::Rectangle<int> kStatusBar { 522, 8, 465, 38 };
    const juce::Rectangle<int> kGuideStrip { 335, 622, 651, 24 };
    const juce::Rectangle<int> kSidebar { 5, 53, 322, 593 };
    const juce::Rectangle<int> kPackBox { 15, 63, 302, 28 };
    constexpr int kContentsTop = 104;
    // Rows stack downwards from kContentsTop: a level followed by three lessons puts the level at
    // y 104 and the lessons at 130, 152 and 174.
    constexpr int kLevelRow = 26;
    constexpr int kLessonRow = 22;

    /** Where the lessons of a course map stand for a user at the current one. */
    struct ContentsRow
    {
        juce::String text;
        bool isLevel;
        int state;    // lessons: 0 finished, 1 current, 2 locked
    };

    /** Before a lesson's name: a tick when finished, a padlock when locked. */
    void drawLessonMark (juce::Graphics& g, juce::Point<float> centre, int state)
    {
        // The current lesson, state 1, gets no mark; its row is told apart by the blue bar that
        // drawHomeScreen puts behind it.
        if (state == 0)
        {
            juce::Path tick;
            tick.startNewSubPath (centre.translated (-4.5f, 0.0f));
            tick.lineTo (centre.translated (-1.5f, 3.5f));
            tick.lineTo (centre.translated (4.5f, -4.0f));
            g.setColour (kStarBlue.brighter (0.4f));
            g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        else if (state == 2)
        {
            g.setColour (kLabel.withAlpha (0.45f));
            g.fillRoundedRectangle (juce::Rectangle<float> (9.0f, 7.0f).withCentre (centre.translated (0.0f, 2.0f)), 1.5f);
            juce::Path shackle;
            // JUCE measures these angles clockwise from the top, so the arc runs from the left
            // over the top to the right, an open half ring whose ends meet the body below.
            shackle.addCentredArc (centre.x, centre.y - 1.0f, 3.0f, 3.5f, 0.0f, -juce::MathConstants<float>::halfPi,
                                   juce::MathConstants<float>::halfPi, true);
            g.strokePath (shackle, juce::PathStrokeType (1.5f));
        }
    }

    struct CourseContents
    {
        juce::String pack;              // the section's name
        std::vector<ContentsRow> rows;
    };

    /** The course map's first section; a lesson named current is the
        current one (the first when none is named). The lessons before it are
        finished, those after it locked; when current names no lesson, every
        lesson is finished. */
    CourseContents readContents (const juce::File& map, const juce::String& current)
    {
        CourseContents contents;
        auto& rows = contents.rows;
        const auto document = readOutsideXmlFile (map);
        // The section points into the document's tree, so the document has to stay alive until the
        // rows are filled. The rows hold strings of their own and may outlive it.
        auto* section = findChildWithTag (document.root.get(), CourseTag::section);
        if (section != nullptr)
            contents.pack = section->getStringAttribute ("name");

        // The state runs on across levels, so it is set once, before the loop. With lessons A, B
        // and C and B as the current one, A is stored as 0, B turns the state to 1 and is stored,
        // and C gets 2. With no name given it starts at 1, so A is current and the others are
        // locked. Should two lessons share the name, the first one counts, as the state has left 0
        // by the second.
        int state = current.isEmpty() ? 1 : 0;
        for (auto* level : childrenWithTag (section, CourseTag::level))
        {
            rows.push_back ({ level->getStringAttribute ("name"), true, 0 });
            for (auto* lesson : childrenWithTag (level, CourseTag::lesson))
            {
                const auto name = lesson->getStringAttribute ("name");
                if (state == 0 && name == current)
                    state = 1;
                rows.push_back ({ name, false, state });
                if (state == 1)
                    state = 2;
            }
        }
        return contents;
    }
}

//==============================================================================
juce::Rectangle<int> FilmScreenPicture::find (const juce::String& name) const
{
    // The screen's own places win over a host place of the same name. A screen without the host
    // leaves the function empty, and calling an empty std::function throws, hence the test before
    // the call.
    if (const auto place = places.find (name); place != places.end())
        return place->second;
    return findHostPlace ? findHostPlace (name) : juce::Rectangle<int>();
}

const FilmScreenSetting* FilmScreen::findSetting (const juce::String& settingName) const
{
    for (const auto& setting : settings)
        if (settingName == setting.name)
            return &setting;
    return nullptr;
}

// Names must match exactly, upper and lower case included.
const FilmScreen* findFilmScreen (const juce::String& name)
{
    for (const auto& screen : getScreens())
        if (name == screen.name)
            return &screen;
    return nullptr;
}

void FilmScreenPicture::showHost (FilmStage& stage, juce::Graphics& g, juce::Point<int> origin,
                                  const std::vector<int>& heldNotes)
{
    g.drawImageAt (stage.paintHost (heldNotes), origin.x, origin.y);
    // The lookup runs when a place is asked for, not now, which is why it holds a reference to the
    // stage. Host places count from the host's own corner: with the origin at 4, 37 a place at 10,
    // 20 is returned at 14, 57. An empty rectangle, the sign for an unknown name, is passed on
    // unmoved.
    findHostPlace = [&stage, origin] (const juce::String& name) {
        const auto place = stage.findHostPlace (name);
        return place.isEmpty() ? place : place + origin;
    };
}

//==============================================================================
FilmScreenPicture drawTitleScreen (const FilmScene& scene, FilmStage&, const std::vector<int>&)
{
    FilmScreenPicture picture { juce::Image (juce::Image::ARGB, kTitleWidth, kTitleHeight, true), {}, {} };
    juce::Graphics g (picture.image);
    g.setGradientFill (juce::ColourGradient::vertical (kTitleTop, 0.0f, kTitleBottom, (float) kTitleHeight));
    g.fillAll();

    const juce::Rectangle<int> title { 40, 92, 560, 64 };
    const juce::Rectangle<int> subtitle { 40, 166, 560, 50 };
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (EmbeddedTypefaces::getHeavy()).withHeight (40.0f));
    // A long title is squeezed to no less than 80 percent of its width to stay on its one line;
    // the subtitle may take two lines.
    g.drawFittedText (scene.getSetting ("title"), title, juce::Justification::centred, 1, 0.8f);
    g.setColour (kStarBlue);
    // The rule is 3 high and lies in the gap between the title, which ends at y 156, and the
    // subtitle, which starts at 166.
    g.fillRect (juce::Rectangle<int> (120, 3).withCentre ({ kTitleWidth / 2, 161 }));
    g.setColour (kLabel);
    g.setFont (juce::Font (EmbeddedTypefaces::getSans()).withHeight (20.0f));
    g.drawFittedText (scene.getSetting ("subtitle"), subtitle, juce::Justification::centredTop, 2, 0.9f);

    picture.places = { { "title", title }, { "subtitle", subtitle } };
    return picture;
}

FilmScreenPicture drawSynthScreen (const FilmScene&, FilmStage& stage, const std::vector<int>& heldNotes)
{
    FilmScreenPicture picture;
    picture.image = juce::Image (juce::Image::ARGB, 645, 454, true);
    juce::Graphics g (picture.image);
    picture.showHost (stage, g, {}, heldNotes);
    return picture;
}

FilmScreenPicture drawStandaloneScreen (const FilmScene& scene, FilmStage& stage, const std::vector<int>& heldNotes)
{
    FilmScreenPicture picture;
    picture.image = juce::Image (juce::Image::ARGB, kModuleWidth, kModuleHeight, true);
    juce::Graphics g (picture.image);
    drawModuleBackground (g, picture.image.getBounds());
    // The module background fills the whole picture, so it has to be painted before the host, and
    // the host before the controls around it.
    picture.showHost (stage, g, kStandaloneHost, heldNotes);

    drawCloseButton (g, kCloseButton);
    for (size_t i = 0; i < std::size (kStandaloneButtons); ++i)
    {
        drawPushButton (g, kStandaloneButtons[i], kStandaloneButtonWords[i], 11.0f, 5.0f);
        picture.places[kStandaloneButtonNames[i]] = kStandaloneButtons[i];
    }

    drawArrowHalf (g, kUpButton, true);
    drawArrowHalf (g, kDownButton, false);
    g.setColour (juce::Colour (0xff1d1e20));
    g.fillRoundedRectangle (kPresetBox.toFloat(), 4.0f);
    g.setColour (juce::Colour (0xff6b6e73));
    g.drawRoundedRectangle (kPresetBox.toFloat().reduced (0.5f), 4.0f, 1.0f);
    // The patch's name stands in only when the scene has no preset attribute; an empty one is kept
    // and leaves the box blank.
    drawLabel (g, scene.getSetting ("preset", stage.getPatchName()), kPresetBox.reduced (8, 0), 13.0f, kLabel);
    drawLampButton (g, kFixedButton, "FIXED", true, 11.0f);

    picture.places["xButton"] = kCloseButton;
    picture.places["upButton"] = kUpButton;
    picture.places["downButton"] = kDownButton;
    picture.places["presetBox"] = kPresetBox;
    // The union spans x 145 to 394 and so takes in the down button between the two as well: one
    // place for the whole preset chooser.
    picture.places["presets"] = kUpButton.getUnion (kPresetBox);
    picture.places["fixedButton"] = kFixedButton;
    return picture;
}

FilmScreenPicture drawHomeScreen (const FilmScene& scene, FilmStage& stage, const std::vector<int>&)
{
    FilmScreenPicture picture;
    picture.image = juce::Image (juce::Image::ARGB, kHomeWidth, kHomeHeight, true);
    juce::Graphics g (picture.image);
    g.fillAll (kWindow);

    // The status bar and the guide strip.
    g.setColour (juce::Colour (0xff2b2d30));
    g.fillRoundedRectangle (kStatusBar.toFloat(), 6.0f);
    drawLabel (g, "Hey there!", kStatusBar.reduced (12, 0), 18.0f, kLabel);
    g.setColour (juce::Colour (0xff3a3c40));
    g.fillRect (kGuideStrip);
    drawLabel (g, "Click the \"Start Lesson\" button to begin.", kGuideStrip.reduced (10, 0), 13.0f, kLabel);

    // The table of contents: the pack box and the course, lesson by lesson.
    drawModuleBackground (g, kSidebar);
    g.setColour (juce::Colour (0xff1d1e20));
    g.fillRoundedRectangle (kPackBox.toFloat(), 4.0f);
    const auto contents = readContents (stage.getContentFile (scene.getSetting ("course")), scene.getSetting ("current"));
    const auto& rows = contents.rows;
    juce::Rectangle<int> currentRow;
    int y = kContentsTop;
    for (const auto& row : rows)
    {
        if (row.isLevel)
        {
            drawLabel (g, row.text, { 20, y, 296, kLevelRow }, 15.0f, kAccent, juce::Justification::centredLeft, true);
            y += kLevelRow;
            continue;
        }

        const juce::Rectangle<int> area { 14, y, 304, kLessonRow };
        if (row.state == 1)
        {
            g.setColour (kStarBlue.withAlpha (0.35f));
            g.fillRoundedRectangle (area.toFloat(), 4.0f);
            // Stays empty when no lesson is current, and the place "currentLesson" is then left
            // out at the end.
            currentRow = area;
        }
        const auto colour = row.state == 2 ? kLabel.withAlpha (0.45f) : kLabel;
        drawLabel (g, row.text, area.withTrimmedLeft (22), 14.0f, colour);
        // The mark is centred in the 22 pixels that the text leaves free at the left of the row,
        // at x 25.
        drawLessonMark (g, area.toFloat().withWidth (22.0f).getCentre(), row.state);
        y += kLessonRow;
    }
    drawLabel (g, contents.pack, kPackBox.reduced (10, 0), 14.0f, kLabel);

    // The Home screen: the progress row, the next lesson and its button.
    drawModuleBackground (g, kHomeModule);
    int passed = 0, total = 0;
    juce::String next;
    for (const auto& row : rows)
    {
        // Level rows carry state 0 as well, so they must be passed over before counting, or each
        // would add to the finished lessons.
        if (row.isLevel)
            continue;
        ++total;
        passed += row.state == 0 ? 1 : 0;
        if (row.state == 1)
            next = row.text;
    }

    // The rectangles below are written relative to the Home module and moved by its corner: the
    // start button's 252, 350 becomes 587, 403 in the picture.
    const auto origin = kHomeModule.getPosition();
    const auto completed = juce::Rectangle<int> (27, 90, 598, 30) + origin;
    const auto bar = juce::Rectangle<int> (38, 136, 496, 34) + origin;
    const auto count = juce::Rectangle<int> (545, 136, 70, 34) + origin;
    const auto nextCaption = juce::Rectangle<int> (95, 236, 461, 20) + origin;
    const auto namePlate = juce::Rectangle<int> (95, 260, 461, 55) + origin;
    const auto start = juce::Rectangle<int> (252, 350, 147, 64) + origin;

    drawLabel (g, "LESSONS COMPLETED", completed, 20.0f, kAccent, juce::Justification::centred);
    g.setColour (juce::Colour (0xff18191b));
    g.fillRoundedRectangle (bar.toFloat(), 6.0f);
    g.fillRoundedRectangle (count.toFloat(), 6.0f);
    // Without lessons the division below would be by zero, and with none passed there is nothing
    // to fill. Otherwise the fill is a share of the bar's inner width of 490: 3 of 10 lessons give
    // 147 pixels.
    if (total > 0 && passed > 0)
    {
        g.setColour (kStarBlue);
        g.fillRoundedRectangle (bar.toFloat().reduced (3.0f).withWidth ((float) (bar.getWidth() - 6) * (float) passed / (float) total), 4.0f);
    }
    drawLabel (g, juce::String (passed) + "/" + juce::String (total), count, 15.7f, juce::Colour (0xffe3e3e3), juce::Justification::centred);
    // A course with no lesson left shows its closing sentence and no button.
    const bool lessonsRemain = next.isNotEmpty() || rows.empty();
    drawLabel (g, "NEXT LESSON:", nextCaption, 12.0f, kAccent, juce::Justification::centred);
    g.setColour (juce::Colour (0xff18191b));
    g.fillRoundedRectangle (namePlate.toFloat(), 8.0f);
    // When the map yields no rows at all, the course does not count as finished: the plate stays
    // empty and the button is drawn, with 0/0 as the count.
    drawLabel (g, lessonsRemain ? next : juce::String ("Congrats! You've finished. Now go forth and program..."),
               namePlate, 15.7f, kLabel, juce::Justification::centred);
    if (lessonsRemain)
        drawPushButton (g, start, "START LESSON", 16.0f, 8.0f);

    // This assignment replaces the whole map, so the two places that depend on the course are
    // added after it. A place is named only if it was drawn.
    picture.places = { { "sidebar", kSidebar },        { "lessonPackBox", kPackBox }, { "statusLabel", kStatusBar },
                       { "guideLabel", kGuideStrip },  { "progress", bar.getUnion (count) },
                       { "lessonCountLabel", count },  { "lessonNameLabel", namePlate },
                       { "home", kHomeModule } };
    if (lessonsRemain)
        picture.places["startLessonButton"] = start;
    if (! currentRow.isEmpty())
        picture.places["currentLesson"] = currentRow;
    return picture;
}

} // namespace tonequill
