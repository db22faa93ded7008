// The angle list behind the watermark panel's stepper: range and step from
// the PPD's keywords, snapping a typed angle, and where a click lands.
#include "AngleChoices.hpp"

#include <gtest/gtest.h>

namespace {

using orv::AngleChoices;

// The expected angles must be listed in ascending order, since the test reads the front as the
// minimum and the back as the maximum.
struct ListCase {
    const char* name;
    std::vector<std::string> keywords;
    std::vector<int> angles;
    int step;
};

TEST(AngleChoices, RangeAndStepFromTheKeywords) {
    std::vector<std::string> shipped;
    std::vector<int> shippedAngles;
    for (int a = 0; a < 360; a += 15) {
        shipped.push_back(std::to_string(a));
        shippedAngles.push_back(a);
    }
    // The step expected for uneven gaps of 15, 45 and 90 is 15, and a list with fewer than two
    // distinct angles expects 1. Being a whole number is not enough to be kept: 720 is dropped
    // along with 4.5 and 90deg.
    const ListCase cases[] = {
        {"ShippedEvery15", shipped, shippedAngles, 15},
        {"Uneven", {"0", "15", "30", "45", "90", "180"}, {0, 15, 30, 45, 90, 180}, 15},
        {"OutOfOrder", {"90", "0", "45"}, {0, 45, 90}, 45},
        {"NotAnglesLeftOut", {"Auto", "45", "4.5", "90deg", "90", "720"}, {45, 90}, 45},
        {"SameAngleTwice", {"30", "+30", "030"}, {30}, 1},
        {"Negative", {"-45", "0", "45"}, {-45, 0, 45}, 45},
        {"None", {"Auto"}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AngleChoices choices(c.keywords);
        std::vector<int> angles;
        for (const auto& a : choices.angles())
            angles.push_back(a.degrees);
        EXPECT_EQ(angles, c.angles);
        EXPECT_EQ(choices.step(), c.step);
        // An empty vector has no front or back to read, so the None case checks only the list and
        // the step.
        if (!c.angles.empty()) {
            EXPECT_EQ(choices.minimum(), c.angles.front());
            EXPECT_EQ(choices.maximum(), c.angles.back());
        }
    }
    AngleChoices padded({"030"});
    EXPECT_EQ(padded.angles().at(0).keyword, "030") << "the keyword is kept as the PPD has it";
}

TEST(AngleChoices, NearestOfferedAngle) {
    AngleChoices choices({"0", "15", "30", "45", "90", "180"});
    // 67 is 22 away from 45 and 23 from 90, while 68 is the reverse. Distance does not wrap round
    // the circle, so 359 goes to 180 and not to 0.
    const std::pair<long long, int> cases[] = {
        {45, 45},   {50, 45},   {67, 45}, {68, 90},
        {135, 90}, // a tie goes to the smaller angle
        {136, 180}, {359, 180}, {-10, 0}, {1000000000000LL, 180},
    };
    for (const auto& [degrees, expected] : cases)
        EXPECT_EQ(choices.nearest(degrees).degrees, expected) << degrees;
}

TEST(AngleChoices, AStepLandsOnTheNextOfferedAngle) {
    AngleChoices choices({"0", "15", "30", "45", "90", "180"});
    struct Step {
        int from, to, lands;
    };
    // Snapping to the nearest angle would leave the stepper stuck: 60 is closer to 45 than to 90,
    // yet a step up from 45 must reach 90. The direction from the old value therefore decides.
    for (const Step s : {Step{0, 15, 15}, Step{45, 60, 90}, Step{90, 75, 45}, Step{180, 0, 0},
                         Step{0, 180, 180}, Step{90, 105, 180}})
        EXPECT_EQ(choices.afterStep(s.from, s.to).degrees, s.lands) << s.from << "→" << s.to;
}

} // namespace
