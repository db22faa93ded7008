// The panels' view of a PPD over real libcups on the fixture PPDs.
#include "PPDView.hpp"

#include "PPDFile.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

PPDFile openFixture(const char* name) {
    std::string error;
    PPDFile ppd = openPPDFile(std::string(FIXTURES_DIR "/") + name, error);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. A failed open is recorded with its message and the empty PPD goes
    // back to the test.
    EXPECT_TRUE(ppd) << error;
    return ppd;
}

TEST(PPDView, OptionCopiesEachChoiceWithKeywordDecodedTextAndPosition) {
    PPDFile ppd = openFixture("ab.ppd");
    // The view is a temporary that ends with this line, while the option it returned is read
    // through the rest of the test.
    auto option = PPDView(ppd.get()).option("C");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->keyword, "C");
    EXPECT_EQ(option->text, "Option C");
    EXPECT_EQ(option->defaultChoice, "C1");
    ASSERT_EQ(option->choices.size(), 2u);
    // libcups hands out the Latin-1 text as UTF-8.
    EXPECT_EQ(option->choices[0].keyword, "C1");
    EXPECT_EQ(option->choices[0].text, "Caf\xC3\xA9");
    EXPECT_EQ(option->choices[0].decodedKeyword(), "C1");
    EXPECT_EQ(option->choices[1].text, "Plain");
    // Positions count from zero in the order of the option's choices.
    EXPECT_EQ(option->choices[1].position, 1);
}

TEST(PPDView, LooksUpOptionsAndChoicesExactly) {
    PPDFile ppd = openFixture("ab.ppd");
    PPDView view(ppd.get());
    EXPECT_FALSE(view.option("c")); // libcups's own look-up would find "C"
    EXPECT_FALSE(view.hasOption("c"));
    EXPECT_TRUE(view.hasOption("C"));
    auto b = view.option("B");
    ASSERT_TRUE(b);
    // Choices are matched with their case too, and a miss is a null pointer.
    EXPECT_EQ(b->choice("b1"), nullptr);
    ASSERT_NE(b->choice("B1"), nullptr);
    EXPECT_EQ(b->choice("B1")->position, 0);
}

TEST(PPDView, MarksAreSetAndReadBack) {
    PPDFile ppd = openFixture("ab.ppd");
    PPDView view(ppd.get());
    view.markDefaults();
    EXPECT_EQ(view.markedChoiceOf("B"), "B1");
    view.mark("B", "B2");
    EXPECT_EQ(view.markedChoiceOf("B"), "B2");
    // The option is taken after the change, so its own marked choice has to agree with
    // markedChoiceOf().
    auto b = view.option("B");
    ASSERT_TRUE(b);
    const PPDChoice* marked = b->markedChoice();
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->keyword, "B2");
}

TEST(PPDView, ConstraintsAttributesAndManufacturer) {
    PPDFile ppd = openFixture("ab.ppd");
    PPDView view(ppd.get());
    auto constraints = view.constraints();
    ASSERT_FALSE(constraints.empty());
    EXPECT_EQ(constraints[0].option1, "A");
    // A constraint without a choice on one side comes through as an empty text. The view does not
    // expand it; PPDInfo does that.
    EXPECT_EQ(constraints[0].choice1, "");
    EXPECT_EQ(constraints[0].option2, "B");
    EXPECT_EQ(constraints[0].choice2, "B2");
    EXPECT_EQ(view.attributeValue("ColorDevice"), "False");
    EXPECT_EQ(view.attributeValue("NoSuchAttribute"), std::nullopt);
    EXPECT_EQ(view.manufacturer(), "Orvanta");
}

// A view made without a PPD tests false, and its queries answer with their empty results. These
// differ in kind: the marked choice has no value, while the manufacturer is an empty text.
TEST(PPDView, WithoutAPPDAnswersNothing) {
    PPDView none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.option("A"));
    EXPECT_TRUE(none.options().empty());
    EXPECT_TRUE(none.constraints().empty());
    EXPECT_EQ(none.markedChoiceOf("A"), std::nullopt);
    EXPECT_EQ(none.manufacturer(), "");
    none.markDefaults(); // nothing to mark, nothing happens
    none.mark("A", "A1");
}

} // namespace
