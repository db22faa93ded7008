/*
 * Drives the conversion of a spooled job and owns the small output buffer its sections write
 * through. The reader hands the uncut rest of long lines straight into that buffer, so they stay
 * in order with the queued text. Both ends must be set before convertPrintable, or it returns
 * without writing.
 */
#include "PrintableDataConverter.hpp"

namespace orv {

PrintableDataConverter::PrintableDataConverter() {
    writeBuffer.reserve(2 * kFlushThreshold);
}

PrintableDataConverter::PrintableDataConverter(std::shared_ptr<ByteStream> printable,
                                               std::shared_ptr<ByteStream> dest)
    : PrintableDataConverter() {
    setPrintableData(std::move(printable));
    destination = std::move(dest);
}

void PrintableDataConverter::setPrintableData(std::shared_ptr<ByteStream> printable) {
    printableData = printable ? FileParser::parserWithByteStream(std::move(printable)) : nullptr;
    // The callback holds this object's address, so the converter must not move while the parser
    // lives.
    if (printableData)
        printableData->setRestOfLineSink(
            [this](std::string_view rest) { queueToWriteBytes(rest); });
}

void PrintableDataConverter::setDestination(std::shared_ptr<ByteStream> dest) {
    destination = std::move(dest);
}

void PrintableDataConverter::convertPrintable(const ConversionInputs& inputs) {
    if (!printableData || !destination) return;
    // The sections share one reader and each goes on where the one before stopped, so their order
    // is fixed.
    loadJobInfo(inputs);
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

void PrintableDataConverter::queueToWriteBytes(std::string_view bytes) {
    writeBuffer.append(bytes);
    if (writeBuffer.size() >= kFlushThreshold) flushWriteBuffer();
}

void PrintableDataConverter::queueToWriteLine(const Line& line) {
    queueToWriteData(line);
    // Compares addresses, not text: a copy of the current line is written without its rest.
    if (printableData && &line == printableData->currentLine()) printableData->keepRestOfLine();
}

void PrintableDataConverter::flushWriteBuffer() {
    if (writeBuffer.empty() || !destination) return;
    // A failed write raises FilterError: the job must not end as printed.
    destination->writeAll(writeBuffer);
    // Cleared only after the write returned; when it throws, the bytes are still here.
    writeBuffer.clear();
}

} // namespace orv
