#pragma once

#include "UsbServices.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Finds the Orvanta printers among the USB printer-class interfaces and writes
// them the command that switches their PostScript emulation.

// The mode of the current run: true for auto mode, false for plain mode.
extern bool g_fAuto;

// The printer commands, sent without a terminating zero byte.
inline constexpr std::string_view cZPDLAutoCommand =
    "!R! FRPO P1,9; FRPO P4,1; FRPO P5,6; FRPO P8,2; EXIT;";
inline constexpr std::string_view cZPDLCommand = "!R! FRPO P1,9; FRPO P4,0; EXIT;";

inline constexpr uint8_t kUsbPrinterClass = 7;
inline constexpr uint8_t kUsbPrinterSubClass = 1;
inline constexpr uint16_t kUsbLanguageEnglishUS = 0x0409;

// What the device ID tells about a printer. Only the manufacturer is read here.
struct PrinterAddress {
    std::optional<std::string> manufacturer;
    std::optional<std::string> model;
    std::optional<std::string> commandSet;
    std::optional<std::string> serialNumber;
};

// The reference value of the write: where MyCallBackFunction leaves the outcome.
struct WriteCompletion {
    uint8_t inPipeRef = 0;
    UsbRunLoop* runLoop = nullptr;
    bool completed = false;
    UsbResult result = kUsbSuccess;
    uint32_t transferred = 0;
};

// Writes the command for `autoMode` to every Orvanta printer on USB. True when at
// least one printer took the whole command.
bool setup_printer(UsbServices& usb, bool autoMode);

bool dealWithPrinter(UsbServices& usb, UsbService& service);

void UsbGetPrinterAddress(UsbInterface& interface, PrinterAddress& address);

// The IEEE 1284 device ID of the interface's printer, or no text. Answers the
// request's result code; -1 when there is no interface.
UsbResult UsbGetDeviceID(UsbInterface* interface, std::optional<std::string>& deviceId);

// The value after `key` (else after `alternativeKey`) in a device ID text, both
// found without regard to case; none when neither is there.
std::optional<std::string> DeviceIDCreateValueList(std::string_view deviceId, std::string_view key,
                                                   std::string_view alternativeKey);

// The string descriptor `index` in `language`, or none.
std::optional<std::string> UsbGetString(UsbInterface& interface, uint8_t index, uint16_t language);

bool dealWithInterface(UsbServices& usb, UsbInterface& interface);

// Finds the bulk pipes among pipes 1 to `pipeCount` and writes the command.
bool dealWithPipes(UsbServices& usb, UsbInterface& interface, uint8_t pipeCount);

// Writes the command on `outPipeRef` and waits for its completion. True when the
// whole command was taken.
bool transferData(UsbServices& usb, UsbInterface& interface, uint8_t inPipeRef, uint8_t outPipeRef);

// Completion of the write; `refCon` is the WriteCompletion of transferData.
void MyCallBackFunction(void* refCon, UsbResult result, uint32_t transferred);

} // namespace orv
