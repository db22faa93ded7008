// PPD text through libcups into the option and constraint model, and the
// model's questions asked of every option and choice it found.
#include "PPDInfo.hpp"

#include <cstdint>
#include <cups/ppd.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libcups reads a PPD from a descriptor; a memory file gives it one.
    static const int fd = memfd_create("fuzz.ppd", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) return 0;
    lseek(fd, 0, SEEK_SET);
    // libcups closes the descriptor it is given; it gets a copy.
    ppd_file_t* ppd = ppdOpenFd(dup(fd));
    if (!ppd) return 0;
    ppdMarkDefaults(ppd);

    orv::PPDInfo model;
    model.loadPPDFile(ppd);
    for (const auto& [option, choices] : model.allOptionsAndChoicesDict()) {
        for (const auto& choice : choices)
            (void)model.willAllowChangeOfOptionToChoice(option, choice);
        (void)model.getAllConstrainableChoicesFromOption(option);
        (void)model.currentMarkedChoiceForOption(option);
    }
    (void)model.isOEMPPD();
    ppdClose(ppd);
    return 0;
}
