#include "PrintableDataConverter.hpp"

void PrintableDataConverter::loadJobInfo(const PrintTicketDictionary* dictionary) {
    options = dictionary;
}
