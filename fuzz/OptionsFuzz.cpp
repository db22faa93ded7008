// The filter's option list parser on arbitrary bytes: the whole input is one
// options argument (cut at its first zero byte, as argv would be).
#include "OptionListCheck.hpp"
#include "PrintTicketParser.hpp"
#include "WatermarkText.hpp"
#include "dictionary.hpp"

#include <cstdint>
#include <string>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string argument(reinterpret_cast<const char*>(data), size);
    PrintTicketDictionary dictionary;
    PrintTicketParser::parseAndRecordInside(argument.c_str(), &dictionary);
    (void)cleanUpPrintTicketString(dictionary.value(key::watermarkCustomText));
    (void)optionSwallowingTheRest(argument.c_str());
    (void)watermarkTextCode(dictionary.value(key::watermarkCustomText));
    return 0;
}
