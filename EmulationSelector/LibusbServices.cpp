/*
 * Lists the interfaces of attached USB devices through libusb, and queries, claims and writes to
 * them. openMasterPort creates the context the other objects borrow; getMatchingServices then
 * yields services, each leading through a plug-in object to an interface object. Descriptor
 * questions are answered from a configuration read at construction, while control requests and
 * claiming open the device on first use. A bulk write runs asynchronously: its completion arrives
 * only while libusb events are handled, by the run loop or by an interface abandoning the write.
 * The context must outlive what was made from it, so releaseMasterPort comes last.
 */
#include "LibusbServices.hpp"

#include "Trace.hpp"

#include <algorithm>
#include <libusb.h>

namespace orv {

namespace {

// A printer answers a descriptor or device ID request at once; a write of a few
// dozen bytes too, unless it is stuck. Neither may hang the tool.
constexpr unsigned kControlTimeoutMilliseconds = 5000;
constexpr unsigned kWriteTimeoutMilliseconds = 15000;

// Carries the borrowed context whose events the run loop must handle; run() gets back to it with a
// dynamic_cast from the abstract source.
class LibusbEventSource : public UsbEventSource {
  public:
    explicit LibusbEventSource(libusb_context* context) : context(context) {}
    libusb_context* const context;
};

// A device reference counted by libusb, held for the object's life.
class DeviceReference {
  public:
    // Takes a reference of its own, so the device stays valid after the list it came from is
    // freed. Copying is ruled out because two objects would then give back the same reference.
    explicit DeviceReference(libusb_device* device) : device_(libusb_ref_device(device)) {}
    DeviceReference(const DeviceReference&) = delete;
    DeviceReference& operator=(const DeviceReference&) = delete;
    ~DeviceReference() { libusb_unref_device(device_); }
    libusb_device* get() const { return device_; }

  private:
    libusb_device* device_;
};

// Maps a finished transfer's status to the error codes that other libusb calls return, so callers
// see one set of codes. Statuses without a case, such as a cancelled transfer, become
// LIBUSB_ERROR_IO.
UsbResult resultOfTransfer(const libusb_transfer& transfer) {
    switch (transfer.status) {
    case LIBUSB_TRANSFER_COMPLETED:
        return kUsbSuccess;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return LIBUSB_ERROR_TIMEOUT;
    case LIBUSB_TRANSFER_STALL:
        return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_OVERFLOW:
        return LIBUSB_ERROR_OVERFLOW;
    default:
        return LIBUSB_ERROR_IO;
    }
}

class LibusbInterface;

// One asynchronous write in flight; owns the copy of the bytes.
struct PendingWrite {
    LibusbInterface* owner = nullptr; // none once the interface has let it go
    libusb_transfer* transfer = nullptr;
    // libusb reads this buffer until the transfer ends, so it must not be resized or freed after
    // submission.
    std::vector<uint8_t> bytes;
    UsbWriteCallback callback = nullptr;
    void* refCon = nullptr;
};

// Gains its state in steps: descriptors at construction, a device handle at the first request that
// needs one, a claim in open(). No member is locked, so one thread must make the calls and handle
// the events.
class LibusbInterface : public UsbInterface {
  public:
    LibusbInterface(libusb_context* context, libusb_device* device, uint8_t interfaceNumber)
        : context_(context), device_(device), interfaceNumber_(interfaceNumber) {
        // An unreadable configuration still gives an object: the lookups then find nothing, and
        // the getters that need a descriptor answer with an error.
        if (libusb_get_active_config_descriptor(device, &configuration_) != LIBUSB_SUCCESS)
            configuration_ = nullptr;
    }
    LibusbInterface(const LibusbInterface&) = delete;
    LibusbInterface& operator=(const LibusbInterface&) = delete;
    ~LibusbInterface() override {
        release();
        if (configuration_) libusb_free_config_descriptor(configuration_);
    }

    UsbResult getInterfaceClass(uint8_t& interfaceClass) override {
        // The class belongs to the alternate setting, so the answer can change after
        // setAlternateInterface.
        const auto* setting = currentSetting();
        if (!setting) return LIBUSB_ERROR_NOT_FOUND;
        interfaceClass = setting->bInterfaceClass;
        return kUsbSuccess;
    }
    UsbResult getInterfaceSubClass(uint8_t& interfaceSubClass) override {
        const auto* setting = currentSetting();
        if (!setting) return LIBUSB_ERROR_NOT_FOUND;
        interfaceSubClass = setting->bInterfaceSubClass;
        return kUsbSuccess;
    }
    UsbResult getConfigurationValue(uint8_t& configurationValue) override {
        if (!configuration_) return LIBUSB_ERROR_NOT_FOUND;
        configurationValue = configuration_->bConfigurationValue;
        return kUsbSuccess;
    }
    UsbResult getInterfaceNumber(uint8_t& interfaceNumber) override {
        interfaceNumber = interfaceNumber_;
        return kUsbSuccess;
    }
    UsbResult getAlternateSetting(uint8_t& alternateSetting) override {
        alternateSetting = alternateSetting_;
        return kUsbSuccess;
    }

    UsbResult controlRequest(UsbDeviceRequest& request) override {
        // Opens the device if needed but does not claim the interface, so requests can precede
        // open(). The length field has 16 bits, so at most 65535 bytes of the buffer are used. On
        // failure lengthDone keeps its old value.
        if (UsbResult ret = openDevice(); ret != kUsbSuccess) return ret;
        const int count = libusb_control_transfer(
            handle_, request.requestType, request.request, request.value, request.index,
            request.data.data(),
            static_cast<uint16_t>(std::min<size_t>(request.data.size(), 0xFFFF)),
            kControlTimeoutMilliseconds);
        if (count < 0) return count;
        request.lengthDone = static_cast<uint32_t>(count);
        return kUsbSuccess;
    }

    // Takes the interface for this program; the kernel's printer driver, if bound,
    // is detached meanwhile and attached again on close.
    UsbResult open() override {
        if (UsbResult ret = openDevice(); ret != kUsbSuccess) return ret;
        // The result is ignored: where drivers cannot be detached automatically, the claim is
        // still tried and its result decides.
        libusb_set_auto_detach_kernel_driver(handle_, 1);
        const int ret = libusb_claim_interface(handle_, interfaceNumber_);
        if (ret == LIBUSB_ERROR_BUSY)
            trace("USB: interface %d of device %03d/%03d is in use by another program\n",
                  interfaceNumber_, libusb_get_bus_number(device_.get()),
                  libusb_get_device_address(device_.get()));
        else
            reportIfNoPermission(ret);
        claimed_ = ret == LIBUSB_SUCCESS;
        return ret;
    }
    UsbResult close() override {
        // The write must end before the interface is given up. The device handle stays open, so
        // control requests still work after close(); release() closes it.
        abandonPendingWrite();
        if (!claimed_) return LIBUSB_ERROR_NOT_FOUND;
        claimed_ = false;
        return libusb_release_interface(handle_, interfaceNumber_);
    }

    UsbResult getNumEndpoints(uint8_t& count) override {
        const auto* setting = currentSetting();
        if (!setting) return LIBUSB_ERROR_NOT_FOUND;
        count = setting->bNumEndpoints;
        return kUsbSuccess;
    }
    UsbResult setAlternateInterface(uint8_t alternateSetting) override {
        if (!claimed_) return LIBUSB_ERROR_NOT_FOUND;
        // Accepting only a setting found in the configuration keeps alternateSetting_ tied to a
        // real descriptor. After a change the same pipeRef can mean another endpoint.
        if (!settingOf(alternateSetting)) return LIBUSB_ERROR_NOT_FOUND;
        const int ret =
            libusb_set_interface_alt_setting(handle_, interfaceNumber_, alternateSetting);
        if (ret == LIBUSB_SUCCESS) alternateSetting_ = alternateSetting;
        return ret;
    }
    UsbResult getPipeProperties(uint8_t pipeRef, UsbPipeProperties& properties) override {
        const libusb_endpoint_descriptor* endpoint = endpointOf(pipeRef);
        if (!endpoint) return LIBUSB_ERROR_INVALID_PARAM;
        // The endpoint address packs direction and number: 0x82 is direction in, number 2, and
        // 0x01 is direction out, number 1.
        properties.direction =
            (endpoint->bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN
                ? kUsbDirectionIn
                : kUsbDirectionOut;
        properties.number = endpoint->bEndpointAddress & LIBUSB_ENDPOINT_ADDRESS_MASK;
        properties.transferType = endpoint->bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
        properties.maxPacketSize = endpoint->wMaxPacketSize;
        properties.interval = endpoint->bInterval;
        return kUsbSuccess;
    }

    UsbResult createInterfaceAsyncEventSource(std::unique_ptr<UsbEventSource>& source) override {
        source = std::make_unique<LibusbEventSource>(context_);
        return kUsbSuccess;
    }

    // Submits one bulk transfer and leaves its record to writeCompleted, which frees both. A
    // second write before the first has completed gets LIBUSB_ERROR_BUSY. The caller's bytes may
    // go away on return, but refCon must stay valid until the callback has run or close() or
    // release() has abandoned the write.
    UsbResult writePipeAsync(uint8_t pipeRef, std::span<const uint8_t> bytes,
                             UsbWriteCallback callback, void* refCon) override {
        const libusb_endpoint_descriptor* endpoint = endpointOf(pipeRef);
        if (!endpoint || !claimed_) return LIBUSB_ERROR_INVALID_PARAM;
        if (pending_) return LIBUSB_ERROR_BUSY;
        libusb_transfer* transfer = libusb_alloc_transfer(0);
        if (!transfer) return LIBUSB_ERROR_NO_MEM;
        auto write = std::make_unique<PendingWrite>();
        write->owner = this;
        write->transfer = transfer;
        write->bytes.assign(bytes.begin(), bytes.end());
        write->callback = callback;
        write->refCon = refCon;
        libusb_fill_bulk_transfer(transfer, handle_, endpoint->bEndpointAddress,
                                  write->bytes.data(), static_cast<int>(write->bytes.size()),
                                  writeCompleted, write.get(), kWriteTimeoutMilliseconds);
        // After a refused submission nothing is in flight, so the transfer is freed here, the
        // record by its unique_ptr, and the callback is not called.
        if (const int ret = libusb_submit_transfer(transfer); ret != LIBUSB_SUCCESS) {
            libusb_free_transfer(transfer);
            return ret;
        }
        // From here the transfer's user_data carries ownership and pending_ only finds the record.
        // Setting it after submission is early enough because completions run while events are
        // handled.
        pending_ = write.release();
        return kUsbSuccess;
    }

    // Ends the write, then the claim, then the handle, since each needs the next still in place. A
    // repeated call, such as the destructor's, finds nothing left to do.
    UsbResult release() override {
        abandonPendingWrite();
        if (claimed_) libusb_release_interface(handle_, interfaceNumber_);
        claimed_ = false;
        if (handle_) libusb_close(handle_);
        handle_ = nullptr;
        return kUsbSuccess;
    }

  private:
    static void LIBUSB_CALL writeCompleted(libusb_transfer* transfer) {
        // Takes the record back from libusb, so it is freed when this function returns.
        std::unique_ptr<PendingWrite> write(static_cast<PendingWrite*>(transfer->user_data));
        // Cleared before the callback runs, so the callback can start the next write. It also ends
        // the wait in abandonPendingWrite.
        if (write->owner) write->owner->pending_ = nullptr;
        // Status and count must be read before the transfer is freed. A failed write can still
        // report bytes: a timeout after 64 of 100 gives LIBUSB_ERROR_TIMEOUT with 64.
        const UsbResult result = resultOfTransfer(*transfer);
        const auto transferred = static_cast<uint32_t>(std::max(transfer->actual_length, 0));
        libusb_free_transfer(transfer);
        if (write->callback) write->callback(write->refCon, result, transferred);
    }

    // A write still in flight when the interface closes: its caller has stopped
    // waiting, so it is cancelled and its completion no longer reported.
    void abandonPendingWrite() {
        if (!pending_) return;
        pending_->callback = nullptr;
        // Cancelling is only a request: the buffer stays in use until writeCompleted runs, so
        // events are handled until it clears pending_.
        libusb_cancel_transfer(pending_->transfer);
        while (pending_)
            if (libusb_handle_events(context_) < 0) break;
        // Should libusb fail meanwhile, the write frees itself whenever it ends.
        if (pending_) pending_->owner = nullptr;
        pending_ = nullptr;
    }

    // Opens the device once; a refusal is kept so that it is reported only once.
    UsbResult openDevice() {
        if (handle_) return kUsbSuccess;
        // After a refusal this object does not try again; a new interface object is needed once
        // access has been granted.
        if (openError_ != kUsbSuccess) return openError_;
        if (const int ret = libusb_open(device_.get(), &handle_); ret != LIBUSB_SUCCESS) {
            handle_ = nullptr;
            openError_ = ret;
            reportIfNoPermission(ret);
            return ret;
        }
        return kUsbSuccess;
    }

    void reportIfNoPermission(int ret) const {
        if (ret != LIBUSB_ERROR_ACCESS) return;
        trace("USB: no permission to use device %03d/%03d (%s); run as root or add a udev rule\n",
              libusb_get_bus_number(device_.get()), libusb_get_device_address(device_.get()),
              libusb_strerror(static_cast<libusb_error>(ret)));
    }

    // Compares the numbers inside the descriptors rather than array positions, which need not
    // agree. The result points into configuration_ and is valid only as long as this object.
    const libusb_interface_descriptor* settingOf(uint8_t alternateSetting) const {
        if (!configuration_) return nullptr;
        for (int i = 0; i < configuration_->bNumInterfaces; ++i) {
            const libusb_interface& interface = configuration_->interface[i];
            for (int a = 0; a < interface.num_altsetting; ++a) {
                const libusb_interface_descriptor& setting = interface.altsetting[a];
                if (setting.bInterfaceNumber == interfaceNumber_ &&
                    setting.bAlternateSetting == alternateSetting)
                    return &setting;
            }
        }
        return nullptr;
    }
    const libusb_interface_descriptor* currentSetting() const {
        return settingOf(alternateSetting_);
    }
    // Turns a pipe number counted from 1 into an array position: with two endpoints, 1 and 2 give
    // endpoint[0] and endpoint[1], while 0 and 3 give null.
    const libusb_endpoint_descriptor* endpointOf(uint8_t pipeRef) const {
        const auto* setting = currentSetting();
        if (!setting || pipeRef == 0 || pipeRef > setting->bNumEndpoints) return nullptr;
        return &setting->endpoint[pipeRef - 1];
    }

    libusb_context* context_;
    DeviceReference device_;
    uint8_t interfaceNumber_;
    uint8_t alternateSetting_ = 0;
    libusb_config_descriptor* configuration_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    UsbResult openError_ = kUsbSuccess;
    bool claimed_ = false;
    PendingWrite* pending_ = nullptr;
};

// Each query builds a new interface object with its own device reference, so it can outlive the
// plug-in and the service.
class LibusbPlugIn : public UsbPlugIn {
  public:
    LibusbPlugIn(libusb_context* context, libusb_device* device, uint8_t interfaceNumber)
        : context_(context), device_(device), interfaceNumber_(interfaceNumber) {}

    UsbResult queryInterface(std::unique_ptr<UsbInterface>& interface) override {
        interface = std::make_unique<LibusbInterface>(context_, device_.get(), interfaceNumber_);
        return kUsbSuccess;
    }

  private:
    libusb_context* context_;
    DeviceReference device_;
    uint8_t interfaceNumber_;
};

class LibusbService : public UsbService {
  public:
    LibusbService(libusb_context* context, libusb_device* device, uint8_t interfaceNumber)
        : context_(context), device_(device), interfaceNumber_(interfaceNumber) {}

    // Bus, device address and interface number, readable in a trace.
    uintptr_t handle() const override {
        // Bus 1, address 5, interface 2 gives 0x10502; each part fits in 8 bits, so they do not
        // overlap.
        return uintptr_t{libusb_get_bus_number(device_.get())} << 16 |
               uintptr_t{libusb_get_device_address(device_.get())} << 8 | interfaceNumber_;
    }
    UsbResult createPlugInInterface(std::unique_ptr<UsbPlugIn>& plugIn) override {
        plugIn = std::make_unique<LibusbPlugIn>(context_, device_.get(), interfaceNumber_);
        return kUsbSuccess;
    }

  private:
    libusb_context* context_;
    DeviceReference device_;
    uint8_t interfaceNumber_;
};

class LibusbServiceIterator : public UsbServiceIterator {
  public:
    explicit LibusbServiceIterator(std::vector<std::unique_ptr<UsbService>> services)
        : services_(std::move(services)) {}

    // Hands each service over to the caller once, then returns null on every further call.
    std::unique_ptr<UsbService> next() override {
        if (next_ == services_.size()) return nullptr;
        return std::move(services_[next_++]);
    }

  private:
    std::vector<std::unique_ptr<UsbService>> services_;
    size_t next_ = 0;
};

} // namespace

// Keeps only the pointer, so a source must be removed before it is destroyed.
void LibusbRunLoop::addSource(UsbEventSource& source) {
    sources_.push_back(&source);
}

void LibusbRunLoop::removeSource(UsbEventSource& source) {
    std::erase(sources_, &source);
}

void LibusbRunLoop::run() {
    if (sources_.empty()) return;
    // The first source alone decides whose events are handled, which also serves other sources
    // sharing its context. A source of another kind makes run() return at once.
    auto* source = dynamic_cast<LibusbEventSource*>(sources_.front());
    if (!source) return;
    // A stop() made before run() is forgotten here, so it has to come while the loop is running,
    // as from a write callback.
    stopped_ = 0;
    while (!stopped_) {
        // Passing stopped_ lets libusb return once a callback has set it instead of waiting for
        // another event. An interrupted call is repeated; any other error ends the loop without
        // stop(), so a return does not prove that a write completed.
        const int ret = libusb_handle_events_completed(source->context, &stopped_);
        if (ret < 0 && ret != LIBUSB_ERROR_INTERRUPTED) break;
    }
}

void LibusbRunLoop::stop() {
    stopped_ = 1;
}

LibusbServices::~LibusbServices() {
    releaseMasterPort();
}

UsbResult LibusbServices::openMasterPort() {
    // Calls are not counted: one releaseMasterPort ends the context however often this was called.
    if (context_) return kUsbSuccess;
    const int ret = libusb_init(&context_);
    if (ret != LIBUSB_SUCCESS) context_ = nullptr;
    return ret;
}

void LibusbServices::releaseMasterPort() {
    // Interfaces and services must be gone by now, since they hold this bare context pointer and
    // device references.
    if (context_) libusb_exit(context_);
    context_ = nullptr;
}

std::optional<UsbMatchingDictionary> LibusbServices::serviceMatching(const std::string& className) {
    if (className != "IOUSBInterface") return std::nullopt;
    return UsbMatchingDictionary{className};
}

std::unique_ptr<UsbServiceIterator>
LibusbServices::getMatchingServices(const UsbMatchingDictionary& matching) {
    std::vector<std::unique_ptr<UsbService>> services;
    libusb_device** devices = nullptr;
    // Without a context, or for another class name, libusb is not asked and the case is handled
    // like a failed listing.
    const ssize_t count = context_ && matching.className == "IOUSBInterface"
                              ? libusb_get_device_list(context_, &devices)
                              : ssize_t{LIBUSB_ERROR_INVALID_PARAM};
    if (count < 0) {
        trace("USB: cannot list the USB devices (%s)\n",
              libusb_strerror(static_cast<libusb_error>(count)));
        // The caller gets an empty iterator rather than null, so a failure looks like no devices
        // apart from the trace.
        return std::make_unique<LibusbServiceIterator>(std::move(services));
    }
    for (ssize_t d = 0; d < count; ++d) {
        libusb_config_descriptor* configuration = nullptr;
        if (libusb_get_active_config_descriptor(devices[d], &configuration) != LIBUSB_SUCCESS)
            continue; // not configured: it has no interfaces
        for (int i = 0; i < configuration->bNumInterfaces; ++i) {
            const libusb_interface& interface = configuration->interface[i];
            // The number comes from the descriptor because i is only an array position and
            // interface numbers can have gaps.
            if (interface.num_altsetting > 0)
                services.push_back(std::make_unique<LibusbService>(
                    context_, devices[d], interface.altsetting[0].bInterfaceNumber));
        }
        libusb_free_config_descriptor(configuration);
    }
    // The 1 also drops the list's device references; the services keep their own.
    libusb_free_device_list(devices, 1);
    return std::make_unique<LibusbServiceIterator>(std::move(services));
}

} // namespace orv
