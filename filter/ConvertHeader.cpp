#include "PrintableDataConverter.hpp"

// Copies the header up to (not including) the "%%BeginProlog" line.
void PrintableDataConverter::convertHeader() {
    for (const Line* line = printableData->nextLine(); line; line = printableData->nextLine()) {
        if (hasPrefix(*line, "%%BeginProlog")) return;
        queueToWriteData(*line);
    }
}
