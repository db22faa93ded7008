#include "DriverModels.hpp"
#include "OrvantaDriver.hpp"
#include "PrinterAppSystem.hpp"

// PAPPL's main loop with its usual sub-commands (server, add, submit,
// options, jobs, ...); the system comes from createSystem.
int main(int argc, char* argv[]) {
    return papplMainloop(argc, argv, ORVFILTER_VERSION, nullptr, orv::driverCount(), orv::drivers(),
                         orv::driverForDevice, orv::fillDriverData, nullptr, nullptr,
                         orv::createSystem, nullptr, nullptr);
}
