#pragma once

#include "PrivateCupsd.hpp"
#include "RunProgram.hpp"

#include <string>
#include <vector>

// A private cupsd whose driver list offers the shipped PPD, and queues made
// from it the way an administrator makes them (lpadmin -m with the PPD's
// name), each on a file: device in the scheduler's out/ folder. The filter
// is the built orvfilter, behind CUPS's stock filters.
class ShippedQueueScheduler {
  public:
    // The PPD's name in the driver list.
    static const std::string kPpdName;

    // Starts the scheduler with these <Policy> blocks (the first is the
    // default); "" when it answers, else why not.
    std::string start(const std::string& policies = CupsdSetup::permissivePolicy());
    // Adds a queue; `options` are lpadmin's "-o name=value" defaults. "" when
    // made, else lpadmin's complaint.
    std::string addQueue(const std::string& queue, const std::vector<std::string>& options = {});
    // The file the queue's device writes.
    std::string deviceFile(const std::string& queue) const;

    ScratchDirectory scratch;
    PrivateCupsd cupsd;
};
