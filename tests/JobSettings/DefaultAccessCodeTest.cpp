// The user's own default access code.
#include "DefaultAccessCode.hpp"

#include "JobSettingsDialog.hpp"

#include <set>

namespace {

TEST(DefaultAccessCode, DrawsFourDigitsFromTheRandomSource) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        auto code = orv::drawAccessCode();
        ASSERT_TRUE(code);
        EXPECT_TRUE(orv::isFourDigitCode(*code)) << *code;
        seen.insert(*code);
    }
    // 200 draws from 10000 codes: fewer than 150 different ones is vanishingly unlikely.
    EXPECT_GT(seen.size(), 150u);
}

} // namespace
