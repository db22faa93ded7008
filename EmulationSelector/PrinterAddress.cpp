// How the tool learns who made the printer behind an interface: the IEEE 1284
// device ID, else the USB manufacturer string.

#include "TextDecoding.hpp"
#include "setupprinter.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace orv {

namespace {

constexpr uint8_t kRequestTypeClassInterfaceIn = 0xA1;
constexpr uint8_t kRequestGetDeviceId = 0;
constexpr uint8_t kRequestTypeStandardDeviceIn = 0x80;
constexpr uint8_t kRequestGetDescriptor = 6;
constexpr uint16_t kDeviceDescriptor = 0x0100;
constexpr uint16_t kStringDescriptor = 0x0300;
constexpr size_t kDeviceDescriptorLength = 18;
constexpr size_t kManufacturerStringIndexOffset = 14;
constexpr size_t kDeviceIdFirstRequestLength = 256;
// Longest stated length served from the first reply: 253 is read from it, 254 leads to a second
// request.
constexpr size_t kDeviceIdLongestInFirstReply = 253;
constexpr size_t kStringDescriptorRequestLength = 258;

// A device ID reply: its own big-endian length (counting the two length bytes),
// then the text. Only the bytes that really came back are read.
std::optional<std::string> deviceIdText(std::span<const uint8_t> reply) {
    // Needs at least two bytes, which both calls check. A stated length of 100 with 60 bytes
    // received gives 58 bytes of text; a length of 2 gives an empty text.
    const size_t length = size_t{reply[0]} << 8 | reply[1];
    if (length < 2) return std::nullopt;
    return textFromUtf8(reply.subspan(2, std::min(length, reply.size()) - 2));
}

// Returns the position of the first match, or npos. The casts matter because tolower is undefined
// for negative values, which bytes outside ASCII can become as char.
size_t findWithoutCase(std::string_view text, std::string_view key) {
    auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    auto found = std::search(text.begin(), text.end(), key.begin(), key.end(), sameLetter);
    return found == text.end() ? std::string_view::npos : size_t(found - text.begin());
}

} // namespace

// Failures are not reported: they leave the manufacturer empty, and the reset at the start keeps
// an earlier printer's value from surviving.
void UsbGetPrinterAddress(UsbInterface& interface, PrinterAddress& address) {
    address = PrinterAddress{};
    std::optional<std::string> deviceId;
    // A key with an empty value still counts as found, so the USB string is then not asked for.
    if (UsbGetDeviceID(&interface, deviceId) == kUsbSuccess && deviceId)
        address.manufacturer = DeviceIDCreateValueList(*deviceId, "MFG:", "MANUFACTURER:");
    if (address.manufacturer) return;

    std::array<uint8_t, kDeviceDescriptorLength> descriptor{};
    UsbDeviceRequest request{kRequestTypeStandardDeviceIn, kRequestGetDescriptor, kDeviceDescriptor,
                             0, descriptor};
    if (interface.controlRequest(request) != kUsbSuccess) return;
    // Byte 14 exists only if at least 15 bytes arrived. A shorter reply gives index 0, for which
    // UsbGetString returns none.
    const uint8_t manufacturerIndex = request.lengthDone > kManufacturerStringIndexOffset
                                          ? descriptor[kManufacturerStringIndexOffset]
                                          : 0;
    address.manufacturer = UsbGetString(interface, manufacturerIndex, kUsbLanguageEnglishUS);
}

// Success does not promise a text: deviceId stays empty when the reply is under two bytes, states
// a length below 2 or is not valid UTF-8. Callers must check both.
UsbResult UsbGetDeviceID(UsbInterface* interface, std::optional<std::string>& deviceId) {
    deviceId.reset();
    if (!interface) return -1;
    uint8_t configuration = 1;
    uint8_t interfaceNumber = 0;
    uint8_t alternateSetting = 0;
    if (UsbResult ret = interface->getConfigurationValue(configuration); ret != kUsbSuccess)
        return ret;
    if (UsbResult ret = interface->getInterfaceNumber(interfaceNumber); ret != kUsbSuccess)
        return ret;
    if (UsbResult ret = interface->getAlternateSetting(alternateSetting); ret != kUsbSuccess)
        return ret;

    // The printer class request: configuration index in the value, interface and
    // alternate setting in the index.
    const auto value = static_cast<uint16_t>(configuration - 1);
    // Interface 1 with alternate setting 2 gives 0x0102; configuration value 1 gives 0 in the
    // request's value.
    const auto index = static_cast<uint16_t>(interfaceNumber << 8 | alternateSetting);
    std::vector<uint8_t> buffer(kDeviceIdFirstRequestLength);
    UsbDeviceRequest request{kRequestTypeClassInterfaceIn, kRequestGetDeviceId, value, index,
                             buffer};
    if (UsbResult ret = interface->controlRequest(request); ret != kUsbSuccess) return ret;
    if (request.lengthDone < 2) return kUsbSuccess;
    const std::span<const uint8_t> reply(buffer.data(), request.lengthDone);
    const size_t length = size_t{buffer[0]} << 8 | buffer[1];
    if (length <= kDeviceIdLongestInFirstReply) {
        deviceId = deviceIdText(reply);
        return kUsbSuccess;
    }

    // A longer ID: ask again for all of it.
    std::vector<uint8_t> whole(length);
    // The second reply is read by its own length bytes and cut to what arrived, so it may differ
    // from the first.
    UsbDeviceRequest repeat{kRequestTypeClassInterfaceIn, kRequestGetDeviceId, value, index, whole};
    const UsbResult ret = interface->controlRequest(repeat);
    if (ret == kUsbSuccess && repeat.lengthDone >= 2)
        deviceId = deviceIdText(std::span<const uint8_t>(whole.data(), repeat.lengthDone));
    return ret;
}

// Looks for the alternative key only when the first is absent. In "MFG: Abc;MDL:X;" the key ends
// at 4, the space moves the start to 5, the semicolon is at 8, and the result is "Abc".
std::optional<std::string> DeviceIDCreateValueList(std::string_view deviceId, std::string_view key,
                                                   std::string_view alternativeKey) {
    std::string_view foundKey = key;
    size_t found = findWithoutCase(deviceId, key);
    if (found == std::string_view::npos) {
        foundKey = alternativeKey;
        found = findWithoutCase(deviceId, alternativeKey);
    }
    if (found == std::string_view::npos) return std::nullopt;
    size_t start = found + foundKey.size();
    while (start < deviceId.size() && deviceId[start] == ' ')
        ++start;
    // Without a closing semicolon find gives npos, and the minimum turns that into the end of the
    // text.
    const size_t end = std::min(deviceId.find(';', start), deviceId.size());
    return std::string(deviceId.substr(start, end - start));
}

// Gives none for index 0, which in USB descriptors means that there is no string, and for a failed
// or empty reply.
std::optional<std::string> UsbGetString(UsbInterface& interface, uint8_t index, uint16_t language) {
    if (index == 0) return std::nullopt;
    std::array<uint8_t, kStringDescriptorRequestLength> buffer{};
    // The value holds the descriptor type in its high byte and the index in its low byte: index 2
    // gives 0x0302.
    UsbDeviceRequest request{kRequestTypeStandardDeviceIn, kRequestGetDescriptor,
                             static_cast<uint16_t>(kStringDescriptor + index), language, buffer};
    if (interface.controlRequest(request) != kUsbSuccess || request.lengthDone == 0)
        return std::nullopt;
    // The length byte is taken as signed, so descriptors of 128 bytes or more give
    // no text; one shorter than its two header bytes gives none either.
    const int length = static_cast<int8_t>(buffer[0]);
    if (length < 2) return std::nullopt;
    // Trusts neither length alone: a stated 12 with 9 bytes received leaves 9, so (9 - 2) / 2
    // gives 3 units, and the odd last byte is dropped.
    const size_t available = std::min<size_t>(size_t(length), request.lengthDone);
    if (available < 2) return std::nullopt;
    const size_t units = (available - 2) / 2;
    return textFromUtf16LittleEndian(std::span<const uint8_t>(buffer.data() + 2, units * 2));
}

} // namespace orv
