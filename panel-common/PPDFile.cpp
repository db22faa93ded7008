/*
 * Opens PPD files through libcups with an owner that closes them.
 */
#include "PPDFile.hpp"

namespace orv {

void PPDCloser::operator()(ppd_file_t* ppd) const {
    ppdClose(ppd);
}

PPDFile openPPDFile(const std::string& path, std::string& error) {
    PPDFile ppd(ppdOpenFile(path.c_str()));
    if (!ppd) {
        int line = 0;
        // libcups keeps only its last error, so it is read straight after the failed open.
        ppd_status_t status = ppdLastError(&line);
        error = path + ":" + std::to_string(line) + ": " + ppdErrorString(status);
    }
    return ppd;
}

} // namespace orv
