#include "PrintableDataConverter.hpp"

void PrintableDataConverter::outputRestOfJob() {
    if (const Line* line = printableData->currentLine()) queueToWriteData(*line);
    std::string_view block = printableData->inputBuffer();
    std::string_view rest = block.substr(std::min<std::size_t>(printableData->bufferIndex(), block.size()));
    if (covermodeCode != 0 || transparencyinterleavingCode != 0 || pageinsertCode >= 0) {
        flushWriteBuffer();
        processPublishingFuncs(rest);
        return;
    }
    writeRaw(rest);
    copyRestOfSpoolFile();
}
