#pragma once

#include "UsbServices.hpp"

#include <vector>

// libusb's own type, declared where libusb declares it.
struct libusb_context;

namespace orv {

// The run loop of the libusb layer: it handles libusb events until a completion
// handler stops it.
class LibusbRunLoop : public UsbRunLoop {
  public:
    void addSource(UsbEventSource& source) override;
    void removeSource(UsbEventSource& source) override;
    void run() override;
    void stop() override;

  private:
    std::vector<UsbEventSource*> sources_;
    int stopped_ = 0;
};

// The USB layer over libusb-1.0. Each interface of the active configuration of
// every attached device is one service; a service's interface object opens the
// device only when it is first asked something that needs the device itself.
class LibusbServices : public UsbServices {
  public:
    LibusbServices() = default;
    LibusbServices(const LibusbServices&) = delete;
    LibusbServices& operator=(const LibusbServices&) = delete;
    ~LibusbServices() override;

    UsbResult openMasterPort() override;
    void releaseMasterPort() override;
    std::optional<UsbMatchingDictionary> serviceMatching(const std::string& className) override;
    std::unique_ptr<UsbServiceIterator>
    getMatchingServices(const UsbMatchingDictionary& matching) override;
    UsbRunLoop& currentRunLoop() override { return runLoop_; }

  private:
    libusb_context* context_ = nullptr;
    LibusbRunLoop runLoop_;
};

} // namespace orv
