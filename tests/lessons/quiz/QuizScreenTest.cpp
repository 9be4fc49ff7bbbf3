// The Quiz screen as it shows: its children where the layout puts them with
// their pictures, the synth host that shows nothing and never takes the
// keyboard, the buttons' keys, the guide line after the start-up, and the
// painted rows: grey behind each offered answer, then green on the right one
// and red on a wrong choice, green on the top edge for an "answer" outside a
// to d. Renders go to screenshots/ in the test's working folder.

#include "QuizTestSupport.h"
#include "../../ui/UiTestHelpers.h"

namespace tonequill::test
{
namespace
{

constexpr int kScreenWidth = 652;     // as the content component places a screen
constexpr int kScreenHeight = 561;

class QuizScreenTest : public QuizTest
{
public:
    juce::Component* child (const juce::String& name) const
    {
        for (auto* c : quiz->getChildren())
            if (c->getName() == name)
                return c;

        return nullptr;
    }

    /** The colour in the middle of a row's bar, right of its text. */
    static juce::Colour rowColour (const juce::Image& image, int y) { return image.getPixelAt (500, y + 20); }
};

struct ChildRow
{
    const char* name;
    juce::Rectangle<int> bounds;
    bool visible;
};

// A text question with answers a to c, as the start-up shows it.
const ChildRow kChildren[] {
    { "playButton",   { 271, 185, 105, 44 }, false },
    { "lessonLabel",  { 42, 4, 376, 28 },    true },
    { "questionText", { 26, 90, 600, 92 },   true },
    { "aButton",      { 19, 239, 31, 31 },   true },
    { "bButton",      { 19, 287, 31, 31 },   true },
    { "cButton",      { 19, 337, 31, 31 },   true },
    { "dButton",      { 19, 383, 31, 31 },   false },
    { "aAnswerLabel", { 60, 241, 572, 26 },  true },
    { "bAnswerLabel", { 60, 287, 572, 26 },  true },
    { "cAnswerLabel", { 60, 337, 572, 26 },  true },
    { "dAnswerLabel", { 60, 383, 572, 26 },  true },
    { "nextButton",   { 283, 510, 85, 44 },  false },
    { "xButton",      { 5, 2, 30, 31 },      true },
    { "FinishComponent", { 0, 0, kScreenWidth, kScreenHeight }, false },
};

TEST_F (QuizScreenTest, ChildrenPicturesAndKeysAreAsTheLayoutGivesThem)
{
    writeQuiz ("<question question=\"Which number?\" a=\"One\" b=\"Two\" c=\"Three\" answer=\"b\"/>");
    ASSERT_TRUE (makeQuiz());
    quiz->setSize (kScreenWidth, kScreenHeight);

    for (const auto& row : kChildren)
    {
        SCOPED_TRACE (row.name);
        auto* c = child (row.name);
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->getBounds(), row.bounds);
        EXPECT_EQ (c->isVisible(), row.visible);
    }

    const std::pair<const juce::Image*, juce::Point<int>> pictures[] {
        { &quiz->answerRowImage, { 574, 40 } }, { &quiz->correctRowImage, { 574, 40 } },
        { &quiz->wrongRowImage, { 574, 40 } }, { &quiz->nextImage, { 85, 44 } }, { &quiz->nextDownImage, { 85, 44 } },
        { &quiz->finishImage, { 85, 44 } }, { &quiz->finishDownImage, { 85, 44 } },
        { &quiz->closeImage, { 30, 31 } }, { &quiz->closeDownImage, { 30, 31 } },
    };

    for (const auto& [picture, size] : pictures)
    {
        EXPECT_TRUE (picture->isValid());
        EXPECT_EQ (juce::Point<int> (picture->getWidth(), picture->getHeight()), size);
    }

    EXPECT_EQ (quiz->lessonLabel->getText(), "BRIGHT OR DARK?");
    EXPECT_EQ (quiz->questionText->getText(), "Which number?");
    EXPECT_EQ (shell.guideTexts, juce::StringArray ({ "Choose the correct answer." }));

    // The host plays and shows nothing; its keyboard never wants the keys.
    EXPECT_TRUE (quiz->synthHost->getBounds().isEmpty());
    EXPECT_FALSE (quiz->synthHost->controller->keyboard->getWantsKeyboardFocus());
    EXPECT_EQ (quiz->synthHost->playButtonHost, quiz.get());
    EXPECT_TRUE (quiz->synthHost->playbackOnly);

    for (const auto letter : { 'a', 'b', 'c', 'd' })
        EXPECT_TRUE (letterButton (letter).isRegisteredForShortcut (juce::KeyPress (letter)));

    EXPECT_TRUE (quiz->nextButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (quiz->playButton->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (quiz->xButton->getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE (quiz->questionText->getWantsKeyboardFocus());
}

TEST_F (QuizScreenTest, GreyRowsForTheOfferedAnswersThenGreenAndRedOverThem)
{
    writeQuiz ("<question question=\"Which number?\" a=\"One\" b=\"Two\" c=\"Three\" answer=\"b\"/>"
               "<question question=\"Which one?\" a=\"One\" b=\"Two\" answer=\"e\"/>");
    ASSERT_TRUE (makeQuiz());

    const auto rowY = [] (int row) { return 233 + 48 * row; };
    const auto grey = rowColour (quiz->answerRowImage, 0);
    const auto green = rowColour (quiz->correctRowImage, 0);
    const auto red = rowColour (quiz->wrongRowImage, 0);
    ASSERT_NE (green, grey);
    ASSERT_NE (red, grey);

    auto image = renderScreen();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ (rowColour (image, rowY (row)), grey) << row;
    EXPECT_NE (rowColour (image, rowY (3)), grey);      // d offers nothing

    answer ('c');
    image = renderScreen();
    saveScreenshot (image, "QuizWrongAnswer");
    EXPECT_EQ (rowColour (image, rowY (0)), grey);
    EXPECT_EQ (rowColour (image, rowY (1)), green);
    EXPECT_EQ (rowColour (image, rowY (2)), red);

    // An answer outside a to d: every choice is wrong, the green bar on the top edge.
    next();
    answer ('a');
    image = renderScreen();
    EXPECT_EQ (rowColour (image, 0), green);
    EXPECT_EQ (rowColour (image, rowY (0)), red);
    EXPECT_EQ (rowColour (image, rowY (1)), grey);
}

} // namespace
} // namespace tonequill::test
