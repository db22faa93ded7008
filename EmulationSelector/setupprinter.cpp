// The tool's walk over the USB printer interfaces: find the Orvanta printers,
// open each one, find its bulk pipes and write the emulation command.

#include "setupprinter.hpp"

#include "Trace.hpp"

#include <algorithm>

namespace orv {

// Set by setup_printer at the start of a run and read by transferData to pick the command; the
// functions between them do not pass the mode on.
bool g_fAuto = false;

namespace {

constexpr size_t kLongestManufacturer = 255;

unsigned hex(UsbResult result) {
    return static_cast<unsigned>(result);
}

// The manufacturer as an 8-bit text of at most 255 bytes, cut at a character border.
std::string shortened(const std::string& manufacturer) {
    // A character that crosses the limit is dropped whole. With a two-byte character at bytes 254
    // and 255, length starts at 255, sees a continuation byte there, steps back to 254, sees the
    // lead byte and stops, so bytes 0 to 253 remain.
    size_t length = std::min(manufacturer.size(), kLongestManufacturer);
    if (length < manufacturer.size())
        while (length > 0 && (static_cast<unsigned char>(manufacturer[length]) & 0xC0) == 0x80)
            --length;
    return manufacturer.substr(0, length);
}

// Control characters are traced as "?" so that a device cannot steer the terminal.
std::string printable(std::string text) {
    // The cast matters where char is signed: bytes of 0x80 and above would otherwise compare as
    // negative and turn into "?" too.
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
    return text;
}

} // namespace

// Once the master port is open, each way out releases it. A printer that fails does not end the
// walk; the answer tells only whether one or more of them succeeded.
bool setup_printer(UsbServices& usb, bool autoMode) {
    g_fAuto = autoMode;
    if (UsbResult err = usb.openMasterPort(); err != kUsbSuccess) {
        trace("USBSimpleExample: could not create master port, err = %08x\n", hex(err));
        return false;
    }
    const auto matching = usb.serviceMatching("IOUSBInterface");
    if (!matching) {
        trace("USBSimpleExample: could not create matching dictionary\n");
        usb.releaseMasterPort();
        return false;
    }

    // Every printer gets the command, also after one has taken it.
    bool reached = false;
    // The iterator lives only inside this if, and each service only for one pass of the loop, so
    // both are gone before the master port is released.
    if (auto services = usb.getMatchingServices(*matching)) {
        while (std::unique_ptr<UsbService> service = services->next())
            if (dealWithPrinter(usb, *service)) reached = true;
    }
    usb.releaseMasterPort();
    return reached;
}

// Goes from the service to a plug-in and from there to the interface, then lets the class codes
// and the manufacturer decide whether dealWithInterface may write. False covers both a device that
// is no match and one that failed.
bool dealWithPrinter(UsbServices& usb, UsbService& service) {
    std::unique_ptr<UsbPlugIn> plugIn;
    UsbResult ret = service.createPlugInInterface(plugIn);
    if (ret != kUsbSuccess || !plugIn) {
        trace("dealWithInterface: unable to create plugin. ret = %08x, iodev = %p\n", hex(ret),
              reinterpret_cast<void*>(service.handle()));
        return false;
    }
    std::unique_ptr<UsbInterface> interface;
    ret = plugIn->queryInterface(interface);
    // The plug-in serves only to obtain the interface. Dropping it before the check covers the
    // failure path as well.
    plugIn.reset();
    if (ret != kUsbSuccess || !interface) {
        trace("dealWithInterface: unable to create a device interface. ret = %08x, intf = %p\n",
              hex(ret), static_cast<void*>(interface.get()));
        return false;
    }

    bool answer = false;
    uint8_t interfaceClass = 0;
    uint8_t interfaceSubClass = 0;
    const UsbResult classRead = interface->getInterfaceClass(interfaceClass);
    const UsbResult subClassRead = interface->getInterfaceSubClass(interfaceSubClass);
    // The class codes count only when both reads succeeded. Other devices are passed over here
    // without being asked for their printer address.
    if (classRead == kUsbSuccess && subClassRead == kUsbSuccess &&
        interfaceClass == kUsbPrinterClass && interfaceSubClass == kUsbPrinterSubClass) {
        trace("-------------- Calling UsbGetPrinterAddress\n");
        PrinterAddress address;
        UsbGetPrinterAddress(*interface, address);
        // The presence of the manufacturer decides, not a result code: a printer that gave none is
        // left alone.
        if (address.manufacturer) {
            const std::string manufacturer = shortened(*address.manufacturer);
            trace("Manufacturer: [%s]\n", printable(manufacturer).c_str());
            // The search respects case and sees only the shortened text, so a name that starts
            // beyond the first 255 bytes does not match.
            if (manufacturer.find("Orvanta") != std::string::npos)
                answer = dealWithInterface(usb, *interface);
        }
    }

    // By now the outcome of the write is settled, so a failed release is traced but does not
    // change the answer.
    if (ret = interface->release(); ret != kUsbSuccess)
        trace("dealWithPrinter: unable to release interface. ret = %08x\n", hex(ret));
    return answer;
}

// Brackets the pipe work between open and close: after a successful open, each early return has to
// close the interface itself.
bool dealWithInterface(UsbServices& usb, UsbInterface& interface) {
    if (UsbResult ret = interface.open(); ret != kUsbSuccess) {
        trace("dealWithInterface: unable to open interface. ret = %08x\n", hex(ret));
        return false;
    }
    uint8_t pipeCount = 0;
    if (UsbResult ret = interface.getNumEndpoints(pipeCount); ret != kUsbSuccess) {
        trace("dealWithInterface: unable to get number of endpoints. ret = %08x\n", hex(ret));
        interface.close();
        return false;
    }
    trace("dealWithInterface: found %d pipes\n", pipeCount);

    // Some printers offer their pipes only on alternate setting 1.
    if (pipeCount == 0) {
        if (UsbResult ret = interface.setAlternateInterface(1); ret != kUsbSuccess) {
            trace("dealWithInterface: unable to set alternate interface 1. ret = %08x\n", hex(ret));
            interface.close();
            return false;
        }
        // The count read before belongs to the former setting, so it has to be read again. If it
        // is still 0, dealWithPipes finds no pipe and answers false.
        if (UsbResult ret = interface.getNumEndpoints(pipeCount); ret != kUsbSuccess) {
            trace("dealWithInterface: unable to get number of endpoints - alt setting 1. ret = "
                  "%08x\n",
                  hex(ret));
            interface.close();
            return false;
        }
    }

    const bool written = dealWithPipes(usb, interface, pipeCount);
    if (UsbResult ret = interface.close(); ret != kUsbSuccess) {
        trace("dealWithInterface: unable to close interface. ret = %08x\n", hex(ret));
        return false;
    }
    return written;
}

bool dealWithPipes(UsbServices& usb, UsbInterface& interface, uint8_t pipeCount) {
    uint8_t inPipeRef = 0;
    uint8_t outPipeRef = 0;
    // Pipe references count from 1, so the last one equals pipeCount. The counter is wider than
    // uint8_t because with 255 pipes an 8-bit counter would wrap to 0 and the loop would not end.
    for (unsigned pipe = 1; pipe <= pipeCount; ++pipe) {
        const auto pipeRef = static_cast<uint8_t>(pipe);
        UsbPipeProperties properties;
        if (UsbResult err = interface.getPipeProperties(pipeRef, properties); err != kUsbSuccess) {
            trace("dealWithPipes: unable to get pipe properties for pipe %d, err = %08x\n", pipe,
                  hex(err));
            // One unreadable pipe gives up the whole interface, even when a bulk OUT pipe was
            // already found.
            return false;
        }
        // The first bulk pipe of each direction wins; a reference of 0 means that none has been
        // taken yet.
        if (properties.transferType != kUsbTransferBulk) {
            trace("dealWithPipes: skipping pipe %d because it is not a bulk pipe\n", pipe);
        } else if (properties.direction == kUsbDirectionIn && inPipeRef == 0) {
            inPipeRef = pipeRef;
            trace("dealWithPipes: grabbing BULK IN pipe index %d, number %d\n", pipe,
                  properties.number);
        } else if (properties.direction == kUsbDirectionOut && outPipeRef == 0) {
            outPipeRef = pipeRef;
            trace("dealWithPipes: grabbing BULK OUT pipe index %d, number %d\n", pipe,
                  properties.number);
        }
    }
    // Pipe 0 is the control pipe: the command must not go there.
    if (outPipeRef == 0) {
        trace("dealWithPipes: no BULK OUT pipe, nothing written\n");
        return false;
    }
    // inPipeRef may still be 0 here. That does not stop the write, since the reference is only
    // carried along for the callback's trace.
    return transferData(usb, interface, inPipeRef, outPipeRef);
}

bool transferData(UsbServices& usb, UsbInterface& interface, uint8_t inPipeRef,
                  uint8_t outPipeRef) {
    // The view's size leaves out the terminating zero: 31 bytes for the plain command, 53 for
    // auto. Both texts are constants, so the bytes stay valid while the asynchronous write is
    // under way.
    const std::string_view command = g_fAuto ? cZPDLAutoCommand : cZPDLCommand;
    trace("%.*s\n", static_cast<int>(command.size()), command.data());

    std::unique_ptr<UsbEventSource> source;
    if (UsbResult err = interface.createInterfaceAsyncEventSource(source);
        err != kUsbSuccess || !source) {
        trace("transferData: unable to create event source, err = %08x\n", hex(err));
        return false;
    }
    UsbRunLoop& runLoop = usb.currentRunLoop();
    // The completion is delivered through this source, so it has to be on the loop before run()
    // starts to wait.
    runLoop.addSource(*source);

    // The write holds the address of this local until its callback has run, so it must outlive the
    // wait below.
    WriteCompletion completion;
    completion.inPipeRef = inPipeRef;
    completion.runLoop = &runLoop;
    const std::span<const uint8_t> commandBytes(reinterpret_cast<const uint8_t*>(command.data()),
                                                command.size());
    // The loop is run only after the write was accepted; after a refusal no callback would come to
    // stop it.
    if (UsbResult err =
            interface.writePipeAsync(outPipeRef, commandBytes, MyCallBackFunction, &completion);
        err != kUsbSuccess) {
        trace("transferData: WritePipe Failed, err = %08x\n", hex(err));
    } else {
        trace("transferData: calling CFRunLoopRun\n");
        runLoop.run();
        trace("transferData: returned from  CFRunLoopRun\n");
    }
    // Reached after a failed write as well, so that the loop does not keep a source that is
    // destroyed on return.
    runLoop.removeSource(*source);

    // Only a write that took the whole command has reached the printer.
    return completion.completed && completion.result == kUsbSuccess &&
           completion.transferred == command.size();
}

// Runs from within runLoop.run() in transferData. It only records the outcome and stops the loop;
// transferData judges it afterwards, so 30 of 31 bytes taken counts as a failure even with a
// success code.
void MyCallBackFunction(void* refCon, UsbResult result, uint32_t transferred) {
    auto& completion = *static_cast<WriteCompletion*>(refCon);
    trace("MyCallbackfunction: %d, %d, %d\n", completion.inPipeRef, result,
          static_cast<int>(transferred));
    completion.completed = true;
    completion.result = result;
    completion.transferred = transferred;
    if (completion.runLoop) completion.runLoop->stop();
}

} // namespace orv
