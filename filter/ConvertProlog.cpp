#include "PrintableDataConverter.hpp"

// Copies the prolog through its "%%EndProlog" line.
void PrintableDataConverter::convertProlog() {
    for (const Line* line = printableData->currentLine(); line; line = printableData->nextLine()) {
        queueToWriteData(*line);
        if (hasPrefix(*line, "%%EndProlog")) {
            printableData->nextLine();
            return;
        }
    }
}
