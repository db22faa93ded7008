// PPD text through libcups into the option and constraint model, and the
// model's questions asked of every option and choice it found.
#include "PPDInfo.hpp"

#include <cstdint>
#include <cstdio>
#include <cups/ppd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* text = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!text) return 0;
    ppd_file_t* ppd = ppdOpen(text);
    std::fclose(text);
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
