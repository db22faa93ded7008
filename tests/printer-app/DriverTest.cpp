// The driver callbacks that need no server: the driver for a device ID,
// and the driver data from the shipped PPD.
#include "DriverModels.hpp"
#include "OrvantaDriver.hpp"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class Driver : public ::testing::Test {
  protected:
    // googletest calls this once, before the suite's first test. The last argument of setenv makes
    // it replace a value already in the environment, so both tests read the shipped PPD.
    static void SetUpTestSuite() {
        ::setenv("ORVANTA_PRINTER_APP_PPD", SOURCE_DIR "/ppd/orvanta-pell.ppd", 1);
    }
};

TEST_F(Driver, AddsPrintersOfThePpdsMakeAndModel) {
    const char* pell = orv::driverForDevice(nullptr, "usb://Orvanta/Pell",
                                            "MFG:Orvanta;MDL:Pell;CMD:POSTSCRIPT;", nullptr);
    ASSERT_NE(pell, nullptr);
    EXPECT_STREQ(pell, "orvanta_pell");
    // An empty URI and the long key names still give the driver: the match rests on the device ID
    // and takes either spelling of the keys.
    EXPECT_STREQ(orv::driverForDevice(nullptr, "", "MANUFACTURER:Orvanta;MODEL:Pell;", nullptr),
                 "orvanta_pell");
    EXPECT_EQ(orv::driverForDevice(nullptr, "", "MFG:Other;MDL:Pell;", nullptr), nullptr);
    // Pellx starts with the right model name, so comparing a prefix would wrongly accept it.
    EXPECT_EQ(orv::driverForDevice(nullptr, "", "MFG:Orvanta;MDL:Pellx;", nullptr), nullptr);
    EXPECT_EQ(orv::driverForDevice(nullptr, "", nullptr, nullptr), nullptr);
}

TEST_F(Driver, TwoTraysDriverOffersNoLowerTrays) {
    for (const char* name : {"orvanta_pell", "orvanta_pell_two_trays"}) {
        pappl_pr_driver_data_t data{};
        ipp_t* attributes = nullptr;
        ASSERT_TRUE(orv::fillDriverData(nullptr, name, "", "", &data, &attributes, nullptr));
        // True for the first name alone: it expects 4 sources, while the two-tray driver expects 2
        // from the same PPD.
        const bool lower = std::strcmp(name, "orvanta_pell") == 0;
        EXPECT_EQ(data.num_source, lower ? 4 : 2) << name;
        EXPECT_STREQ(data.media_default.source, "tray-2") << name;
        EXPECT_STREQ(data.media_default.size_name, "iso_a4_210x297mm") << name;
        // Masked, so that other supported sides don't affect the comparison.
        EXPECT_EQ(data.sides_supported & PAPPL_SIDES_TWO_SIDED_LONG_EDGE,
                  PAPPL_SIDES_TWO_SIDED_LONG_EDGE);
        EXPECT_STREQ(data.format, "application/postscript");
        ippDelete(attributes);
    }
}

} // namespace
