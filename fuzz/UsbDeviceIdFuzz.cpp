// The USB tool's reading of what a printer says about itself: the device ID
// reply, the device descriptor and a string descriptor come from the input,
// and the whole tool runs over the scripted USB layer.
//
// Input: three parts separated by the byte 0xFF 0xFE (device ID reply, device
// descriptor, string descriptor at the index the descriptor names).
#include "ScriptedUsb.hpp"
#include "Trace.hpp"
#include "setupprinter.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace orv;

namespace {

std::vector<std::string> splitParts(std::string_view input) {
    constexpr std::string_view separator = "\xFF\xFE";
    std::vector<std::string> parts;
    while (parts.size() < 2) {
        auto at = input.find(separator);
        if (at == std::string_view::npos) break;
        parts.emplace_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    parts.emplace_back(input);
    parts.resize(3);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    setTraceStream(sink);

    auto parts = splitParts(std::string_view(reinterpret_cast<const char*>(data), size));
    FakeInterface printer;
    printer.deviceId = parts[0];
    printer.deviceDescriptor = parts[1];
    uint8_t index = parts[1].size() > 14 ? static_cast<uint8_t>(parts[1][14]) : 1;
    printer.strings[index] = parts[2];

    ScriptedUsb usb({printer});
    setup_printer(usb, true);
    return 0;
}
