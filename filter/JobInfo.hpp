#pragma once

#include <cstdint>
#include <string>

// What the rewriting needs to know about one job.
struct JobInfo {
    bool accessCodeFound = false;
    std::string jobName;
    int32_t jobSpooling = 0; // from "ZRCollate"; 7 is a custom box
    bool managmentCodeFound = false;
    uint32_t originalPageCount = 0;
    std::string userName;
};
