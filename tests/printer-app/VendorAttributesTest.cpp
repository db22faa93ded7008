// The vendor attributes as the driver describes them from the shipped PPD.
#include "VendorAttributes.hpp"

#include "IppKeyword.hpp"

#include <gtest/gtest.h>
#include <pappl/pappl.h>

namespace {

// Each test gets a freshly opened PPD and an IPP message of its own, filled by
// describeVendorAttributes, so nothing carries over between tests.
class VendorAttributes : public ::testing::Test {
  protected:
    void SetUp() override {
        ppd = orv::PpdCatalog::open(SOURCE_DIR "/ppd/orvanta-pell.ppd", true);
        // A fatal failure here skips the test body but not TearDown, which then passes ippDelete
        // the null it accepts.
        ASSERT_TRUE(ppd);
        attributes = ippNew();
        names = orv::describeVendorAttributes(*ppd, attributes);
    }
    void TearDown() override { ippDelete(attributes); }
    // IPP_TAG_ZERO matches a value of any type. The result belongs to the message and is gone
    // after TearDown.
    ipp_attribute_t* find(const std::string& name) {
        return ippFindAttribute(attributes, name.c_str(), IPP_TAG_ZERO);
    }

    std::unique_ptr<orv::PpdCatalog> ppd;
    ipp_t* attributes = nullptr;
    std::vector<std::string_view> names;
};

TEST_F(VendorAttributes, EveryTableRowFitsPapplsLimit) {
    EXPECT_EQ(names.size(), orv::kVendorAttributes.size());
    EXPECT_LE(names.size(), std::size_t(PAPPL_MAX_VENDOR));
}

TEST_F(VendorAttributes, SecretsHaveNoDefault) {
    for (const char* secret : {"orvanta-access-code", "orvanta-box-password"}) {
        // The -supported attribute must exist, or a row missing altogether would pass the check
        // for no default too.
        EXPECT_NE(find(std::string(secret) + "-supported"), nullptr) << secret;
        EXPECT_EQ(find(std::string(secret) + "-default"), nullptr) << secret;
    }
}

// Every keyword a client may send names exactly one PPD choice, so none is
// lost or taken for another.
TEST_F(VendorAttributes, KeywordsNameOneChoiceEach) {
    for (const orv::VendorAttribute& vendor : orv::kVendorAttributes) {
        ipp_attribute_t* supported = find(std::string(vendor.name) + "-supported");
        // Rows with no -supported attribute, or with one of another type, have no keywords to look
        // up.
        if (!supported || ippGetValueTag(supported) != IPP_TAG_KEYWORD) continue;
        const orv::PpdOption* option = ppd->option(vendor.ppdOption);
        ASSERT_NE(option, nullptr);
        // Keywords and choices are paired by index, so the counts must agree before choices is
        // read at i.
        ASSERT_EQ(ippGetCount(supported), static_cast<int>(option->choices.size()));
        for (int i = 0; i < ippGetCount(supported); ++i) {
            const orv::PpdChoice* choice =
                orv::choiceForKeyword(*option, ippGetString(supported, i, nullptr));
            ASSERT_NE(choice, nullptr);
            // If two choices shared a keyword, both lookups would give the same choice and one of
            // the names would differ.
            EXPECT_EQ(choice->name, option->choices[static_cast<std::size_t>(i)].name);
        }
    }
}

TEST_F(VendorAttributes, WebTextsComeFromThePpdInUtf8) {
    const std::string strings = orv::vendorAttributeStrings(*ppd);
    EXPECT_NE(strings.find("\"orvanta-watermark-angle.45\" = \"45\xC2\xB0\";"), std::string::npos);
    EXPECT_NE(strings.find("\"orvanta-job-storage.private-print\" = \"Private Print\";"),
              std::string::npos);
    // The web interface has no field for a secret: its label says so.
    EXPECT_NE(strings.find("\"orvanta-access-code\" = \"Access Code (Private Print, Stored "
                           "Job), given with each job only\";"),
              std::string::npos);
}

// Without the fixture, because its PPD is opened with true; with false Tray2 stays and Tray3 and
// Tray4 go.
TEST(VendorAttributesTwoTrays, LowerTraysAreNoChoice) {
    auto ppd = orv::PpdCatalog::open(SOURCE_DIR "/ppd/orvanta-pell.ppd", false);
    ASSERT_TRUE(ppd);
    EXPECT_NE(ppd->option("CoverMediaType")->choice("Tray2"), nullptr);
    EXPECT_EQ(ppd->option("CoverMediaType")->choice("Tray3"), nullptr);
    EXPECT_EQ(ppd->option("InputSlot")->choice("Tray4"), nullptr);
}

} // namespace
