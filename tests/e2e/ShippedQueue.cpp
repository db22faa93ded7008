#include "ShippedQueue.hpp"

#include "ChainHarness.hpp"

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

const std::string ShippedQueueScheduler::kPpdName = "orvanta/orvanta-pell.ppd";

// The data directory is the stock one with our PPD in its model folder, where
// the driver list finds it under a name without the "lsb/usr/" of an
// installed PPD (PackageTest runs the installed package).
std::string ShippedQueueScheduler::start(const std::string& policies) {
    const std::string dir = scratch.path();
    chmod(dir.c_str(), 0755);
    fs::create_directories(dir + "/data/model/orvanta");
    CupsdSetup setup;
    setup.serverBin = makeServerBin(dir).root;
    setup.dataDir = dir + "/data";
    setup.policies = policies;
    for (const auto& entry : fs::directory_iterator("/usr/share/cups"))
        if (entry.path().filename() != "model")
            fs::create_symlink(entry.path(), dir + "/data/" + entry.path().filename().string());
    fs::copy_file(shippedPpd(), dir + "/data/model/" + kPpdName);
    for (const char* d : {"data", "data/model", "data/model/orvanta"})
        chmod((dir + "/" + d).c_str(), 0755);
    chmod((dir + "/data/model/" + kPpdName).c_str(), 0644);
    return cupsd.start(dir, setup);
}

std::string ShippedQueueScheduler::addQueue(const std::string& queue,
                                            const std::vector<std::string>& options) {
    std::vector<std::string> lpadmin = {
        "lpadmin", "-h",    cupsd.host, "-p", queue, "-E", "-v", "file://" + deviceFile(queue),
        "-m",      kPpdName};
    for (const auto& o : options) {
        lpadmin.push_back("-o");
        lpadmin.push_back(o);
    }
    ProgramResult r = cupsd.run(lpadmin);
    return r.exitStatus == 0 ? "" : "lpadmin failed: " + r.err;
}

std::string ShippedQueueScheduler::deviceFile(const std::string& queue) const {
    return cupsd.dir + "/out/" + queue + ".prn";
}
