/*
 * Offers PAPPL two drivers that share one shipped PPD and differ in whether it is opened with the
 * lower trays. A driver name leads through the model table to a state record, which is filled on
 * first request under a lock and kept in a static map, so later calls find the PPD already read.
 */
#include "DriverModels.hpp"

#include <cstring>
#include <map>

namespace orv {

namespace {

struct Model {
    const char* name;
    const char* description;
    bool lowerTrays;
};
constexpr Model kModels[] = {
    {"orvanta_pell", "Orvanta Pell (Trays 1 to 4)", true},
    {"orvanta_pell_two_trays", "Orvanta Pell (Trays 1 and 2)", false},
};

pappl_pr_driver_t driverList[] = {
    {kModels[0].name, kModels[0].description, nullptr, nullptr},
    {kModels[1].name, kModels[1].description, nullptr, nullptr},
};

std::mutex driversLock;
std::map<std::string, DriverState>& driverStates() {
    static std::map<std::string, DriverState> states;
    return states;
}

const Model* modelNamed(const char* name) {
    for (const Model& model : kModels)
        if (std::strcmp(model.name, name) == 0) return &model;
    return nullptr;
}

} // namespace

const char* DriverState::keep(std::string text) {
    std::lock_guard lock(keptLock_);
    // A deque leaves its elements in place when it grows at the end, so pointers handed out
    // earlier stay valid.
    return kept_.emplace_back(std::move(text)).c_str();
}

int driverCount() {
    return static_cast<int>(std::size(driverList));
}

pappl_pr_driver_t* drivers() {
    return driverList;
}

const char* defaultDriverName() {
    return kModels[0].name;
}

DriverState* driverState(const char* driverName) {
    const Model* model = modelNamed(driverName);
    if (!model) return nullptr;
    std::lock_guard lock(driversLock);
    DriverState& state = driverStates()[driverName];
    // A failed read leaves the entry without a PPD, so the next call tries again.
    if (!state.ppd) state.ppd = PpdCatalog::open(shippedPpdPath(), model->lowerTrays);
    return state.ppd ? &state : nullptr;
}

const PpdCatalog* ppdOfPrinter(pappl_printer_t* printer) {
    DriverState* state = driverState(papplPrinterGetDriverName(printer));
    return state ? state->ppd.get() : nullptr;
}

} // namespace orv
