#include "PrintableDataConverter.hpp"

void PrintableDataConverter::processPublishingFuncs(std::string_view rest) {
    writeRaw(rest);
    copyRestOfSpoolFile();
}
