/*
 * Checks the default answers and the nesting of scripted boxes; the inner blocks matter, as their
 * ends run the destructors that put the previous handler back.
 */
#include "platform/forms/messages.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(MessageBoxes, WithoutAHandlerTheFirstButtonAnswers) {
    EXPECT_EQ(ShowMessageBox("Save?", "Editor", BoxIcon::Question, BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_EQ(ShowMessageBox("Go on?", "Editor", BoxIcon::Question, BoxButtons::OkCancel), BoxAnswer::Ok);
}

TEST(MessageBoxes, ScriptedAnswersComeInOrderAndTheHandlerIsPutBack) {
    {
        ScriptedMessageBoxes outer;
        outer.Answer(BoxAnswer::No);
        {
            ScriptedMessageBoxes inner;
            inner.Answer(BoxAnswer::Cancel);
            EXPECT_FALSE(ConfirmOkCancel("Overwrite?", "Save"));
            EXPECT_TRUE(ConfirmYesNo("Quit?", "Editor")); // past the queue: the first button
            // The log also holds the question that was answered past the queue.
            EXPECT_EQ(inner.Log(), (std::vector<std::string>{"Save: Overwrite?", "Editor: Quit?"}));
        }
        // The inner script is gone, so the outer one's queued No answers.
        EXPECT_FALSE(ConfirmYesNo("Quit?", "Editor"));
        ErrorBox("Unable to find obat001.obf", "File Load Error");
        // Two, not four: the boxes shown while the inner script lived never reached the outer one.
        ASSERT_EQ(outer.Shown().size(), 2u);
        EXPECT_EQ(outer.Shown()[1].icon, BoxIcon::Error);
        EXPECT_EQ(outer.Shown()[1].buttons, BoxButtons::Ok);
    }
    // No handler is left, so the default Yes returns.
    EXPECT_EQ(ShowMessageBox("Again?", "Editor", BoxIcon::Question, BoxButtons::YesNo), BoxAnswer::Yes);
}

} // namespace
} // namespace forms
