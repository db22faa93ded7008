// The PPD option and constraint model over real libcups on fixture PPDs.
#include "PPDInfo.hpp"

#include "PPDFile.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

using PPD = PPDFile;

// Opened and marked as a dialog marks it: defaults, then the given choices.
PPD openMarked(const char* name, std::initializer_list<std::pair<const char*, const char*>> marks) {
    std::string error;
    PPD ppd = openPPDFile(std::string(FIXTURES_DIR "/") + name, error);
    // A file that did not open goes back as the empty PPDFile before any view is made. The error
    // text is dropped here, so ASSERT_TRUE(ppd) in the caller is what catches it.
    if (!ppd) return ppd;
    PPDView view(ppd.get());
    // The defaults go first because resetting them afterwards would undo the choices: {"B", "B2"}
    // moves B from its default B1 to B2 and leaves the other defaults standing.
    view.markDefaults();
    for (auto [option, choice] : marks)
        view.mark(option, choice);
    return ppd;
}

// Loads in two steps, the PPD itself and then its constraints. With a null or empty list every
// constraint is taken; otherwise just those that name a listed option.
PPDInfo loadedModel(ppd_file_t* ppd, const std::vector<std::string>* only = nullptr) {
    PPDInfo model;
    model.loadPPDFile(ppd);
    model.loadConstraintsFor(only, ppd);
    return model;
}

// The fixture's constraint sets A, with no choice given, against B=B2. The model spreads it over
// A's choices other than None, so it appears under A1 and A2 pointing at B2, and mirrored under B2
// pointing at both A1 and A2.
TEST(PPDInfo, EmptyChoiceConstraintExpandsOverConstrainableChoicesBothWays) {
    PPD ppd = openMarked("ab.ppd", {});
    ASSERT_TRUE(ppd);
    PPDInfo model = loadedModel(ppd.get());
    // Read as option, its choice, the other option, and the set of that option's choices that
    // conflict.
    PPDInfo::ConstraintsTable expected = {
        {"A", {{"A1", {{"B", {"B2"}}}}, {"A2", {{"B", {"B2"}}}}}},
        {"B", {{"B2", {{"A", {"A1", "A2"}}}}}},
    };
    EXPECT_EQ(model.constraintsDict(), expected); // and no entry for A -> None
    EXPECT_EQ(model.manufacturer(), "Orvanta");
    EXPECT_FALSE(model.isOEMPPD());
    // None stays in the plain list of choices; it is left out only when an empty choice is
    // expanded.
    EXPECT_EQ(model.allOptionsAndChoicesDict().at("A"),
              (std::vector<std::string>{"None", "A1", "A2"}));
    EXPECT_EQ(model.currentMarkedChoiceForOption("B"), "B1");
    // An unknown option gives no value and a null pointer, not an empty text or an empty list.
    EXPECT_EQ(model.currentMarkedChoiceForOption("Z"), std::nullopt);
    EXPECT_EQ(model.allChoicesForOption("Z"), nullptr);
}

// The marks go on top of the PPD's defaults; then the model is asked whether option may change to
// choice.
struct ChangeCase {
    const char* name;
    std::initializer_list<std::pair<const char*, const char*>> marks;
    const char* option;
    const char* choice;
    bool allowed;
};

// A change is refused when the table lists the marked choice of another option under it. With B2
// marked, A1 leads to B and {B2}, so it is refused, while None has no entry and passes. Unknown
// options and choices have no entry either, so true means "no conflict" and not "exists in the
// PPD"; the lower-case "a" counts as unknown.
TEST(PPDInfo, WillAllowChangeOfOptionToChoiceAgainstTheMarks) {
    const ChangeCase cases[] = {
        {"B2MarkedRefusesA1", {{"B", "B2"}}, "A", "A1", false},
        {"B2MarkedRefusesA2", {{"B", "B2"}}, "A", "A2", false},
        {"B2MarkedAllowsANone", {{"B", "B2"}}, "A", "None", true},
        {"ANoneAllowsB2", {{"B", "B2"}}, "B", "B2", true},
        {"A1MarkedRefusesB2", {{"A", "A1"}}, "B", "B2", false},
        {"A1MarkedAllowsB1", {{"A", "A1"}}, "B", "B1", true},
        {"UnknownOption", {{"B", "B2"}}, "Z", "Z1", true},
        {"UnknownChoice", {{"B", "B2"}}, "A", "A3", true},
        {"KeywordCaseCounts", {{"B", "B2"}}, "a", "A1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PPD ppd = openMarked("ab.ppd", c.marks);
        ASSERT_TRUE(ppd);
        PPDInfo model = loadedModel(ppd.get());
        EXPECT_EQ(model.willAllowChangeOfOptionToChoice(c.option, c.choice), c.allowed);
    }
}

TEST(PPDInfo, AnswersFromTheMarksOfTheLastReload) {
    PPD ppd = openMarked("ab.ppd", {});
    PPDInfo model = loadedModel(ppd.get());
    // The model answers from marks it took while loading, where B was B1. This mark reaches only
    // the PPD, so A1 stays allowed until reloadMarkedChoices reads the PPD again; code that marks
    // has to reload before it asks.
    PPDView(ppd.get()).mark("B", "B2");
    EXPECT_TRUE(model.willAllowChangeOfOptionToChoice("A", "A1"));
    model.reloadMarkedChoices(ppd.get());
    EXPECT_FALSE(model.willAllowChangeOfOptionToChoice("A", "A1"));
}

TEST(PPDInfo, RestrictedLoadKeepsConstraintsNamingAListedOptionOnEitherSide) {
    PPD ppd = openMarked("ab.ppd", {{"B", "B2"}});
    const std::vector<std::string> onlyC = {"C"}, onlyB = {"B"}, none = {};
    // C is on neither side of the A and B constraint, so nothing is loaded and A1 is allowed even
    // with B2 marked.
    PPDInfo unrelated = loadedModel(ppd.get(), &onlyC);
    EXPECT_TRUE(unrelated.constraintsDict().empty());
    EXPECT_TRUE(unrelated.willAllowChangeOfOptionToChoice("A", "A1"));

    PPDInfo full = loadedModel(ppd.get());
    // B is the second option of the constraint, and that is enough to keep it, in both directions.
    // The empty list restricts nothing.
    EXPECT_EQ(loadedModel(ppd.get(), &onlyB).constraintsDict(), full.constraintsDict());
    EXPECT_EQ(loadedModel(ppd.get(), &none).constraintsDict(), full.constraintsDict());
}

TEST(PPDInfo, GivenChoicesAreLiteralUnionsJoinAndMissingOptionsExpandToNothing) {
    PPD ppd = openMarked("extras.ppd", {{"E", "E2"}});
    ASSERT_TRUE(ppd);
    PPDInfo model = loadedModel(ppd.get());
    const auto& table = model.constraintsDict();
    // (D, None, E, E1): "None" given explicitly is recorded.
    EXPECT_EQ(table.at("D").at("None").at("E"), (PPDInfo::ChoiceSet{"E1"}));
    EXPECT_EQ(table.at("E").at("E1").at("D"), (PPDInfo::ChoiceSet{"None"}));
    // (F, F1, G, G1) and (F, F1, G, G2) join.
    EXPECT_EQ(table.at("F").at("F1").at("G"), (PPDInfo::ChoiceSet{"G1", "G2"}));
    EXPECT_EQ(table.at("G").at("G2").at("F"), (PPDInfo::ChoiceSet{"F1"}));
    // (Missing, empty, E, E2): an empty entry on one side, an empty set on the other.
    EXPECT_TRUE(table.at("Missing").empty());
    EXPECT_TRUE(table.at("E").at("E2").at("Missing").empty());
    // Nothing is marked for Missing and its set is empty, so that entry cannot cause a conflict.
    EXPECT_TRUE(model.willAllowChangeOfOptionToChoice("E", "E2"));

    // None is dropped from the choices an empty constraint expands to, although a constraint that
    // names None outright is kept, as above.
    EXPECT_EQ(model.getAllConstrainableChoicesFromOption("D"), (std::vector<std::string>{"D1"}));
    EXPECT_TRUE(model.getAllConstrainableChoicesFromOption("Missing").empty());
    // No manufacturer entry: an empty text, which is not ours.
    EXPECT_EQ(model.manufacturer(), "");
    EXPECT_TRUE(model.isOEMPPD());
}

TEST(PPDInfo, NoPPDChangesNothing) {
    PPD ppd = openMarked("ab.ppd", {{"A", "A1"}});
    PPDInfo model = loadedModel(ppd.get());
    // Plain auto takes a copy; a reference into the model would compare the table with itself
    // below.
    auto before = model.constraintsDict();
    // A null PPD is ignored by all three loaders, which leave the earlier table, marks and
    // manufacturer in place instead of clearing them.
    model.loadPPDFile(nullptr);
    model.loadAllConstraintsFromPPD(nullptr);
    model.reloadMarkedChoices(nullptr);
    EXPECT_EQ(model.constraintsDict(), before);
    EXPECT_EQ(model.currentMarkedChoiceForOption("A"), "A1");
    EXPECT_EQ(model.manufacturer(), "Orvanta");
}

// libcups reads *OpenSubGroup without building subgroups, so the group tree
// with a subgroup is made here by hand.
TEST(PPDInfo, OptionsOfSubgroupsAreListedAlsoWhenTheParentHasNone) {
    ppd_choice_t choices[2] = {};
    std::snprintf(choices[0].choice, sizeof choices[0].choice, "S1");
    std::snprintf(choices[1].choice, sizeof choices[1].choice, "S2");
    ppd_option_t option = {};
    std::snprintf(option.keyword, sizeof option.keyword, "S");
    option.num_choices = 2;
    option.choices = choices;
    ppd_group_t inner = {};
    inner.num_options = 1;
    inner.options = &option;
    // The outer group has no options of its own, so S is found only if the loader goes down into
    // subgroups even when num_options is zero.
    ppd_group_t outer = {};
    outer.num_subgroups = 1;
    outer.subgroups = &inner;
    // The tree's pointers lead to locals of this test, so it must not be given to ppdClose, which
    // would free them.
    ppd_file_t ppd = {};
    ppd.num_groups = 1;
    ppd.groups = &outer;

    PPDInfo model;
    model.loadAllOptionsAndChoices(&ppd);
    ASSERT_NE(model.allChoicesForOption("S"), nullptr);
    EXPECT_EQ(*model.allChoicesForOption("S"), (std::vector<std::string>{"S1", "S2"}));
}

// True means another maker's PPD. Our name may stand anywhere in the text, as in "by Orvanta", but
// its case has to match, so "ORVANTA" counts as another maker.
TEST(PPDInfo, IsOEMPPDLooksForOurNameWithItsCase) {
    const std::pair<const char*, bool> cases[] = {
        {"Orvanta", false},    {"Orvanta Office Systems", false},
        {"by Orvanta", false}, {"ORVANTA", true},
        {"orvanta", true},     {"Other Maker", true},
    };
    for (auto [text, oem] : cases) {
        SCOPED_TRACE(text);
        ppd_file_t ppd = {};
        // The libcups field is a plain char pointer, hence the cast; the literal must not be
        // written to. All other fields are zero, so there are no groups or constraints to load.
        ppd.manufacturer = const_cast<char*>(text);
        PPDInfo model;
        model.loadPPDFile(&ppd);
        EXPECT_EQ(model.isOEMPPD(), oem);
    }
}

} // namespace
