#pragma once

#include "UsbServices.hpp"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orv {

// A USB layer for tests: a list of fake interfaces, each answering from its
// script, and a record of what the tool asked and wrote.

enum class UsbStep {
    CreatePlugIn,
    QueryInterface,
    GetInterfaceClass,
    GetInterfaceSubClass,
    GetConfigurationValue,
    GetInterfaceNumber,
    GetAlternateSetting,
    DeviceIdRequest,
    DeviceDescriptorRequest,
    StringDescriptorRequest,
    Open,
    Close,
    GetNumEndpoints,
    SetAlternateInterface,
    GetPipeProperties,
    CreateEventSource,
    WritePipe,
    Release,
};

struct FakePipe {
    uint8_t direction = kUsbDirectionOut;
    uint8_t transferType = kUsbTransferBulk;
    uint8_t number = 0;
};

inline FakePipe bulkOut(uint8_t number) {
    return {kUsbDirectionOut, kUsbTransferBulk, number};
}
inline FakePipe bulkIn(uint8_t number) {
    return {kUsbDirectionIn, kUsbTransferBulk, number};
}
inline FakePipe interruptIn(uint8_t number) {
    return {kUsbDirectionIn, 3, number};
}

struct FakeInterface {
    uint8_t interfaceClass = 7;
    uint8_t interfaceSubClass = 1;
    uint8_t configurationValue = 1;
    uint8_t interfaceNumber = 0;
    std::string deviceId;                   // the GET_DEVICE_ID reply, cut to the request
    std::string deviceDescriptor;           // empty: 18 zero bytes
    std::map<uint8_t, std::string> strings; // string descriptors (language 0x0409)
    std::vector<std::vector<FakePipe>> settings = {
        {bulkOut(1), bulkIn(2)}};             // per alternate setting
    std::map<UsbStep, UsbResult> failures;    // steps that answer an error
    UsbResult writeResult = kUsbSuccess;      // the completion's result
    std::optional<uint32_t> writeTransferred; // the completion's count; all bytes when unset
};

// Reply builders.
std::string deviceIdReply(std::string_view text);              // length field + text
std::string deviceDescriptorNamingManufacturer(uint8_t index); // byte 14 = index
std::string stringDescriptor(std::u16string_view text);        // length, type 3, UTF-16LE

struct FakeWrite {
    size_t interface; // index in the script
    uint8_t pipeRef;
    std::string bytes;
    bool operator==(const FakeWrite&) const = default;
};

struct FakeInterfaceRecord {
    int opens = 0;
    int closes = 0;
    int releases = 0;
    std::vector<std::string> requests; // "type request value index length", in hex
};

class ScriptedRunLoop : public UsbRunLoop {
  public:
    void addSource(UsbEventSource& source) override { sources_.push_back(&source); }
    void removeSource(UsbEventSource& source) override { std::erase(sources_, &source); }
    // Delivers queued completions while a source is added and until stopped.
    void run() override;
    void stop() override { stopped_ = true; }

    std::deque<std::function<void()>> completions;
    size_t sourceCount() const { return sources_.size(); }

  private:
    std::vector<UsbEventSource*> sources_;
    bool stopped_ = false;
};

class ScriptedUsb : public UsbServices {
  public:
    explicit ScriptedUsb(std::vector<FakeInterface> interfaces);

    UsbResult openMasterPort() override;
    void releaseMasterPort() override { masterPortOpen = false; }
    std::optional<UsbMatchingDictionary> serviceMatching(const std::string& className) override;
    std::unique_ptr<UsbServiceIterator>
    getMatchingServices(const UsbMatchingDictionary& matching) override;
    UsbRunLoop& currentRunLoop() override { return runLoop; }

    UsbResult masterPortResult = kUsbSuccess;
    bool matchingAvailable = true;

    std::vector<FakeInterface> script;
    std::vector<FakeInterfaceRecord> records; // one per scripted interface
    std::vector<FakeWrite> writes;
    bool masterPortOpen = false;
    std::string matchedClassName;
    ScriptedRunLoop runLoop;
};

} // namespace orv
