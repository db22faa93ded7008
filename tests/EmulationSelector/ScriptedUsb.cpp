/*
 * Plays a USB bus from a script, so that tests can choose what is attached and which step fails.
 * The calls lead from the matching services to a plug-in and then to an interface; each object
 * carries the same index into the script, which says what to answer, and the interface also uses
 * it for the records, which keep what was done. Writes finish later: writePipeAsync queues a
 * completion, and ScriptedRunLoop::run delivers it. The helpers at the end build the raw replies
 * that a script holds.
 */
#include "ScriptedUsb.hpp"

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

// What a step answers when the script does not make it fail.
UsbResult scripted(const FakeInterface& fake, UsbStep step) {
    // A step missing from the failures map succeeds, so a test lists just the steps it wants to
    // break.
    auto found = fake.failures.find(step);
    return found == fake.failures.end() ? kUsbSuccess : found->second;
}

constexpr UsbResult kNoSuchThing = static_cast<UsbResult>(0xe00002f0); // not found

class FakeEventSource : public UsbEventSource {};

// One scripted interface. Its open state and alternate setting live here and start afresh with
// each new object, while the script and the records belong to ScriptedUsb and outlast it.
class FakeUsbInterface : public UsbInterface {
  public:
    FakeUsbInterface(ScriptedUsb& usb, size_t index) : usb_(usb), index_(index) {}

    UsbResult getInterfaceClass(uint8_t& value) override {
        return answer(UsbStep::GetInterfaceClass, value, fake().interfaceClass);
    }
    UsbResult getInterfaceSubClass(uint8_t& value) override {
        return answer(UsbStep::GetInterfaceSubClass, value, fake().interfaceSubClass);
    }
    UsbResult getConfigurationValue(uint8_t& value) override {
        return answer(UsbStep::GetConfigurationValue, value, fake().configurationValue);
    }
    UsbResult getInterfaceNumber(uint8_t& value) override {
        return answer(UsbStep::GetInterfaceNumber, value, fake().interfaceNumber);
    }
    UsbResult getAlternateSetting(uint8_t& value) override {
        // The setting chosen by the last successful setAlternateInterface, 0 before that.
        return answer(UsbStep::GetAlternateSetting, value, alternateSetting_);
    }

    UsbResult controlRequest(UsbDeviceRequest& request) override {
        char line[64];
        // Type, request, value and index in hex, then the buffer size in decimal: an 18-byte read
        // of the device descriptor is logged as "80 06 0100 0000 18". Logging comes before any
        // check, so refused requests are recorded too.
        std::snprintf(line, sizeof line, "%02x %02x %04x %04x %zu", request.requestType,
                      request.request, request.value, request.index, request.data.size());
        record().requests.emplace_back(line);

        UsbStep step;
        std::string reply;
        // The request's fields select both the scripted reply and the step under which a test can
        // make it fail.
        if (request.requestType == 0xA1 && request.request == 0) {
            step = UsbStep::DeviceIdRequest;
            reply = fake().deviceId;
        } else if (request.requestType == 0x80 && request.request == 6 && request.value == 0x0100) {
            step = UsbStep::DeviceDescriptorRequest;
            reply =
                fake().deviceDescriptor.empty() ? std::string(18, '\0') : fake().deviceDescriptor;
        } else if (request.requestType == 0x80 && request.request == 6 &&
                   (request.value >> 8) == 3) {
            step = UsbStep::StringDescriptorRequest;
            // The low byte of value is the string's index: 0x0301 asks for string 1. An unknown
            // index or another language is answered here, before a failure scripted for this step
            // is looked up.
            auto found = fake().strings.find(static_cast<uint8_t>(request.value & 0xFF));
            if (found == fake().strings.end() || request.index != 0x0409) return kNoSuchThing;
            reply = found->second;
        } else {
            return kNoSuchThing;
        }
        if (UsbResult ret = scripted(fake(), step); ret != kUsbSuccess) return ret;
        // Copies no more than the caller's buffer holds and reports that count. A 40-byte reply to
        // a 2-byte request gives 2 bytes, so a caller can first read a length and then ask again.
        const size_t count = std::min(reply.size(), request.data.size());
        std::copy_n(reply.begin(), count, request.data.begin());
        request.lengthDone = static_cast<uint32_t>(count);
        return kUsbSuccess;
    }

    UsbResult open() override {
        if (UsbResult ret = scripted(fake(), UsbStep::Open); ret != kUsbSuccess) return ret;
        // Counts successful opens only, since a scripted failure has returned by now.
        ++record().opens;
        open_ = true;
        return kUsbSuccess;
    }
    UsbResult close() override {
        // Counted and marked closed even when the script makes the call fail, unlike open().
        ++record().closes;
        open_ = false;
        return scripted(fake(), UsbStep::Close);
    }
    UsbResult getNumEndpoints(uint8_t& count) override {
        return answer(UsbStep::GetNumEndpoints, count,
                      static_cast<uint8_t>(fake().settings[alternateSetting_].size()));
    }
    UsbResult setAlternateInterface(uint8_t alternateSetting) override {
        if (UsbResult ret = scripted(fake(), UsbStep::SetAlternateInterface); ret != kUsbSuccess)
            return ret;
        // The interface must be open and the setting must exist. On refusal the old setting stays,
        // which keeps alternateSetting_ a valid index once it has been changed.
        if (!open_ || alternateSetting >= fake().settings.size()) return kNoSuchThing;
        alternateSetting_ = alternateSetting;
        return kUsbSuccess;
    }
    UsbResult getPipeProperties(uint8_t pipeRef, UsbPipeProperties& properties) override {
        if (UsbResult ret = scripted(fake(), UsbStep::GetPipeProperties); ret != kUsbSuccess)
            return ret;
        const auto& pipes = fake().settings[alternateSetting_];
        // Pipe references count from 1, so pipe 1 is the first entry of the current setting and 0
        // is refused.
        if (pipeRef == 0 || pipeRef > pipes.size()) return kNoSuchThing;
        const FakePipe& pipe = pipes[pipeRef - 1];
        properties = {pipe.direction, pipe.number, pipe.transferType, 64, 0};
        return kUsbSuccess;
    }
    UsbResult createInterfaceAsyncEventSource(std::unique_ptr<UsbEventSource>& source) override {
        if (UsbResult ret = scripted(fake(), UsbStep::CreateEventSource); ret != kUsbSuccess)
            return ret;
        source = std::make_unique<FakeEventSource>();
        return kUsbSuccess;
    }
    UsbResult writePipeAsync(uint8_t pipeRef, std::span<const uint8_t> bytes,
                             UsbWriteCallback callback, void* refCon) override {
        if (UsbResult ret = scripted(fake(), UsbStep::WritePipe); ret != kUsbSuccess) return ret;
        if (!open_ || pipeRef == 0 || pipeRef > fake().settings[alternateSetting_].size())
            return kNoSuchThing;
        // The bytes are copied now, so the test can inspect them after the caller's buffer is
        // gone. They are recorded even if the completion will report an error.
        usb_.writes.push_back({index_, pipeRef, std::string(bytes.begin(), bytes.end())});
        const UsbResult result = fake().writeResult;
        // A script can report a short transfer; otherwise the full size is reported.
        const uint32_t transferred =
            fake().writeTransferred.value_or(static_cast<uint32_t>(bytes.size()));
        // The callback is not called from here but waits for the run loop, as with real
        // asynchronous writes. All it needs is captured by value, so it does not depend on this
        // object still existing.
        usb_.runLoop.completions.push_back([=] { callback(refCon, result, transferred); });
        return kUsbSuccess;
    }
    UsbResult release() override {
        ++record().releases;
        return scripted(fake(), UsbStep::Release);
    }

  private:
    // Looked up on each call rather than held as a reference, so a change a test makes to the
    // script takes effect at once.
    const FakeInterface& fake() const { return usb_.script[index_]; }
    FakeInterfaceRecord& record() { return usb_.records[index_]; }
    UsbResult answer(UsbStep step, uint8_t& out, uint8_t value) const {
        // On a scripted failure the caller's variable is left as it was.
        if (UsbResult ret = scripted(fake(), step); ret != kUsbSuccess) return ret;
        out = value;
        return kUsbSuccess;
    }

    ScriptedUsb& usb_;
    size_t index_;
    uint8_t alternateSetting_ = 0;
    bool open_ = false;
};

class FakePlugIn : public UsbPlugIn {
  public:
    FakePlugIn(ScriptedUsb& usb, size_t index) : usb_(usb), index_(index) {}
    UsbResult queryInterface(std::unique_ptr<UsbInterface>& interface) override {
        if (UsbResult ret = scripted(usb_.script[index_], UsbStep::QueryInterface);
            ret != kUsbSuccess)
            return ret;
        interface = std::make_unique<FakeUsbInterface>(usb_, index_);
        return kUsbSuccess;
    }

  private:
    ScriptedUsb& usb_;
    size_t index_;
};

class FakeService : public UsbService {
  public:
    FakeService(ScriptedUsb& usb, size_t index) : usb_(usb), index_(index) {}
    // Offset by one so that the first service does not have handle 0.
    uintptr_t handle() const override { return index_ + 1; }
    UsbResult createPlugInInterface(std::unique_ptr<UsbPlugIn>& plugIn) override {
        if (UsbResult ret = scripted(usb_.script[index_], UsbStep::CreatePlugIn);
            ret != kUsbSuccess)
            return ret;
        plugIn = std::make_unique<FakePlugIn>(usb_, index_);
        return kUsbSuccess;
    }

  private:
    ScriptedUsb& usb_;
    size_t index_;
};

class FakeServiceIterator : public UsbServiceIterator {
  public:
    explicit FakeServiceIterator(ScriptedUsb& usb) : usb_(usb) {}
    std::unique_ptr<UsbService> next() override {
        // Hands out the services in script order, then null; an empty script gives null at once.
        if (next_ == usb_.script.size()) return nullptr;
        return std::make_unique<FakeService>(usb_, next_++);
    }

  private:
    ScriptedUsb& usb_;
    size_t next_ = 0;
};

} // namespace

std::string deviceIdReply(std::string_view text) {
    // The length counts its own two bytes and is stored high byte first: the 12 characters of
    // "MFG:Orvanta;" give 14, sent as 00 0E.
    const size_t length = text.size() + 2;
    std::string reply{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    return reply.append(text);
}

std::string deviceDescriptorNamingManufacturer(uint8_t index) {
    std::string descriptor(18, '\0');
    descriptor[0] = 18;
    descriptor[1] = 1;
    // Byte 14 of a device descriptor holds the index of the manufacturer string, which the host
    // then asks for separately.
    descriptor[14] = static_cast<char>(index);
    return descriptor;
}

std::string stringDescriptor(std::u16string_view text) {
    // The first byte is the total size, two for the header and two for each UTF-16 unit, low byte
    // first: "Or" gives 6, 3, 'O', 0, 'r', 0. One size byte leaves room for 126 units at most.
    std::string descriptor{static_cast<char>(2 + 2 * text.size()), 3};
    for (char16_t unit : text) {
        descriptor.push_back(static_cast<char>(unit & 0xFF));
        descriptor.push_back(static_cast<char>(unit >> 8));
    }
    return descriptor;
}

void ScriptedRunLoop::run() {
    // Cleared at each start, so a stop from an earlier run does not end this one.
    stopped_ = false;
    // Returns when no source or completion is left instead of waiting, so a test cannot hang here.
    while (!stopped_ && !sources_.empty() && !completions.empty()) {
        // Taken off the queue before it is called, because a completion may start another write
        // and so add to the same queue.
        auto completion = std::move(completions.front());
        completions.pop_front();
        completion();
    }
}

ScriptedUsb::ScriptedUsb(std::vector<FakeInterface> interfaces)
    : script(std::move(interfaces)), records(script.size()) {}

UsbResult ScriptedUsb::openMasterPort() {
    masterPortOpen = masterPortResult == kUsbSuccess;
    return masterPortResult;
}

std::optional<UsbMatchingDictionary> ScriptedUsb::serviceMatching(const std::string& className) {
    // Kept even when matching is scripted to be unavailable, so a test can still check the name
    // asked for.
    matchedClassName = className;
    if (!matchingAvailable) return std::nullopt;
    return UsbMatchingDictionary{className};
}

std::unique_ptr<UsbServiceIterator> ScriptedUsb::getMatchingServices(const UsbMatchingDictionary&) {
    // The dictionary is not used to filter: every call starts a new pass over the whole script.
    return std::make_unique<FakeServiceIterator>(*this);
}

} // namespace orv
