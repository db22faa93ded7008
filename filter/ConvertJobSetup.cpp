#include "PrintableDataConverter.hpp"

// Copies the setup through its "%%EndSetup" line.
void PrintableDataConverter::convertJobSetup() {
    for (const Line* line = printableData->currentLine(); line; line = printableData->nextLine()) {
        queueToWriteData(*line);
        if (hasPrefix(*line, "%%EndSetup")) {
            printableData->nextLine();
            return;
        }
    }
}
