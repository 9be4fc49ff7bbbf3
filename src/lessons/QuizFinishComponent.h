#pragma once

// The Quiz screen's result panel: the course's result panel (FinishComponent)
// with the quiz's verdict. A quiz always lets the user go on: every result
// passes the lesson (finished through the course rules, the next one
// unlocked). At 0 stars the comment says the user may go on but should try
// for a star, and a small NEXT LESSON sits at the left of the large TRY
// AGAIN; otherwise the comment praises the result. TRY AGAIN takes the quiz
// again from its first question with every score 0.
//
// Message thread only. The buttons that switch screens (NEXT LESSON, EXIT)
// delete the quiz and this panel with it: they are the last thing done.

#include "FinishComponent.h"

namespace tonequill
{

class QuizComponent;

class QuizFinishComponent : public FinishComponent
{
public:
    /** Built hidden by the quiz, which it starts again on TRY AGAIN; the
        course host is the quiz's own shell. */
    QuizFinishComponent (CourseHost& host, QuizComponent& quiz);

    /** Passes the lesson whatever the stars, with the comment of the result. */
    void showResult() override;

    /** The quiz from its first question with every score 0, then the panel hides. */
    void retry() override;

    QuizComponent& quiz;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuizFinishComponent)
};

} // namespace tonequill
