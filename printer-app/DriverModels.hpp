#pragma once

#include "PpdCatalog.hpp"

#include <deque>
#include <memory>
#include <mutex>
#include <pappl/pappl.h>
#include <string>

namespace orv {

// The drivers, one per set-up of the model the shipped PPD describes: with
// the lower tray unit and without it.
int driverCount();
pappl_pr_driver_t* drivers();
// The driver for printers of the PPD's own make and model.
const char* defaultDriverName();

// What a driver keeps for its printers: the PPD as read for its set-up, and
// the strings PAPPL's driver data points at, alive as long as the process.
struct DriverState {
    std::unique_ptr<PpdCatalog> ppd;
    const char* keep(std::string text);

  private:
    std::deque<std::string> kept_;
    std::mutex keptLock_;
};

// The state of a driver by name, its PPD read on first use; nullptr for
// another name or when the PPD cannot be read.
DriverState* driverState(const char* driverName);
// The PPD of a printer's driver; nullptr as above.
const PpdCatalog* ppdOfPrinter(pappl_printer_t* printer);

} // namespace orv
