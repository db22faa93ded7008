#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace orv {

// The USB layer the emulation tool works over: the service matching, interface
// object, pipe and run-loop operations the tool needs, and nothing more. The real
// implementation sits on libusb-1.0 (LibusbServices); the tests script one.
//
// Every operation answers a result code: 0 for success, anything else is the
// layer's own error code, which the tool only logs (in hexadecimal).

using UsbResult = int32_t;
constexpr UsbResult kUsbSuccess = 0;

// A request on the default pipe (pipe 0). `data` is the buffer: its size is the
// request's length. The layer sets `lengthDone` to the count actually moved.
struct UsbDeviceRequest {
    uint8_t requestType = 0;
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    std::span<uint8_t> data;
    uint32_t lengthDone = 0;
};

constexpr uint8_t kUsbDirectionOut = 0;
constexpr uint8_t kUsbDirectionIn = 1;
constexpr uint8_t kUsbTransferBulk = 2;

struct UsbPipeProperties {
    uint8_t direction = 0;    // kUsbDirectionOut or kUsbDirectionIn
    uint8_t number = 0;       // endpoint number
    uint8_t transferType = 0; // 0 control, 1 isochronous, 2 bulk, 3 interrupt
    uint16_t maxPacketSize = 0;
    uint8_t interval = 0;
};

// Completion of an asynchronous write: the caller's reference value, the result
// and the number of bytes transferred. Called only from inside UsbRunLoop::run().
using UsbWriteCallback = void (*)(void* refCon, UsbResult result, uint32_t transferred);

// Delivers an interface's asynchronous completions to the run loop it is added to.
class UsbEventSource {
  public:
    virtual ~UsbEventSource() = default;
};

class UsbRunLoop {
  public:
    virtual ~UsbRunLoop() = default;
    virtual void addSource(UsbEventSource& source) = 0;
    virtual void removeSource(UsbEventSource& source) = 0;
    // Handles completions of the added sources until stop() is called; returns at
    // once when no source is added.
    virtual void run() = 0;
    virtual void stop() = 0;
};

// One USB interface object. Destroying it without release() is allowed; release()
// exists because its outcome is reported.
class UsbInterface {
  public:
    virtual ~UsbInterface() = default;
    virtual UsbResult getInterfaceClass(uint8_t& interfaceClass) = 0;
    virtual UsbResult getInterfaceSubClass(uint8_t& interfaceSubClass) = 0;
    virtual UsbResult getConfigurationValue(uint8_t& configurationValue) = 0;
    virtual UsbResult getInterfaceNumber(uint8_t& interfaceNumber) = 0;
    virtual UsbResult getAlternateSetting(uint8_t& alternateSetting) = 0;
    virtual UsbResult controlRequest(UsbDeviceRequest& request) = 0;
    virtual UsbResult open() = 0;
    virtual UsbResult close() = 0;
    virtual UsbResult getNumEndpoints(uint8_t& count) = 0;
    virtual UsbResult setAlternateInterface(uint8_t alternateSetting) = 0;
    // Pipes are numbered from 1 to the endpoint count of the current alternate setting.
    virtual UsbResult getPipeProperties(uint8_t pipeRef, UsbPipeProperties& properties) = 0;
    virtual UsbResult createInterfaceAsyncEventSource(std::unique_ptr<UsbEventSource>& source) = 0;
    // Starts a write of a copy of `bytes`; `callback` reports its completion.
    virtual UsbResult writePipeAsync(uint8_t pipeRef, std::span<const uint8_t> bytes,
                                     UsbWriteCallback callback, void* refCon) = 0;
    virtual UsbResult release() = 0;
};

// The plug-in object created for a service; asked once for the interface object.
class UsbPlugIn {
  public:
    virtual ~UsbPlugIn() = default;
    virtual UsbResult queryInterface(std::unique_ptr<UsbInterface>& interface) = 0;
};

// One matched service (a USB interface of an attached device).
class UsbService {
  public:
    virtual ~UsbService() = default;
    // The layer's handle of the service, shown in traces.
    virtual uintptr_t handle() const = 0;
    virtual UsbResult createPlugInInterface(std::unique_ptr<UsbPlugIn>& plugIn) = 0;
};

class UsbServiceIterator {
  public:
    virtual ~UsbServiceIterator() = default;
    // The next matching service, or none at the end.
    virtual std::unique_ptr<UsbService> next() = 0;
};

struct UsbMatchingDictionary {
    std::string className;
};

class UsbServices {
  public:
    virtual ~UsbServices() = default;
    virtual UsbResult openMasterPort() = 0;
    virtual void releaseMasterPort() = 0;
    // None when the layer cannot match services of that class.
    virtual std::optional<UsbMatchingDictionary> serviceMatching(const std::string& className) = 0;
    virtual std::unique_ptr<UsbServiceIterator>
    getMatchingServices(const UsbMatchingDictionary& matching) = 0;
    virtual UsbRunLoop& currentRunLoop() = 0;
};

} // namespace orv
