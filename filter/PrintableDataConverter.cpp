#include "PrintableDataConverter.hpp"

namespace orv {

PrintableDataConverter::PrintableDataConverter() {
    writeBuffer.reserve(2 * kFlushThreshold);
}

PrintableDataConverter::PrintableDataConverter(std::shared_ptr<FileHandle> printable,
                                               std::shared_ptr<FileHandle> dest)
    : PrintableDataConverter() {
    setPrintableData(std::move(printable));
    destination = std::move(dest);
}

void PrintableDataConverter::setPrintableData(std::shared_ptr<FileHandle> printable) {
    printableData = printable ? FileParser::parserWithFileHandle(std::move(printable)) : nullptr;
}

void PrintableDataConverter::setDestination(std::shared_ptr<FileHandle> dest) {
    destination = std::move(dest);
}

void PrintableDataConverter::convertPrintable() {
    if (!printableData || !destination) return;
    loadJobInfo(printTicketVariables);
    convertHeader();
    convertProlog();
    convertJobSetup();
    outputRestOfJob();
}

void PrintableDataConverter::queueToWriteData(std::string_view data) {
    if (data.empty()) return;
    if (data.back() == '\0') data.remove_suffix(1);
    writeBuffer.append(data);
    if (writeBuffer.size() >= kFlushThreshold) flushWriteBuffer();
}

void PrintableDataConverter::flushWriteBuffer() {
    if (writeBuffer.empty() || !destination) return;
    // A failed write raises FilterError: the job must not end as printed.
    destination->writeAll(writeBuffer);
    writeBuffer.clear();
}

} // namespace orv
