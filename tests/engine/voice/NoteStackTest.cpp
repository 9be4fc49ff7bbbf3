/*
 * Checks that a stack of notes reads newest first, gives -1 from front() when empty, and stays
 * within its capacity.
 */
#include <gtest/gtest.h>
#include "engine/voice/NoteStack.h"

using namespace tonequill;

TEST (NoteStack, NewestFirstAndRemoval)
{
    NoteStack stack;
    EXPECT_EQ (stack.front(), -1);

    for (int note : { 60, 62, 64, 62 })
        stack.push (note);

    EXPECT_EQ (stack.front(), 62);
    stack.popFront();
    EXPECT_EQ (stack.front(), 64);

    // The stack is 64, 62, 60 here: popping took the newer 62 and left the older one.
    stack.removeAll (62);
    ASSERT_EQ (stack.getSize(), 2);
    EXPECT_EQ (stack[0], 64);
    EXPECT_EQ (stack[1], 60);
}

TEST (NoteStack, AFullStackDropsItsOldestEntry)
{
    NoteStack stack;
    for (int i = 0; i < NoteStack::kCapacity + 10; ++i)
        stack.push (i % 128);

    EXPECT_EQ (stack.getSize(), NoteStack::kCapacity);
    EXPECT_EQ (stack.front(), (NoteStack::kCapacity + 9) % 128);
    EXPECT_EQ (stack[NoteStack::kCapacity - 1], 10);   // entries 0 to 9 were dropped
}
