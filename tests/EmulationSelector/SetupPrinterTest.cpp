/*
 * Runs the printer setup tool against scripted USB interfaces and compares everything it does with
 * the expected outcome. A table of machines feeds one test: each row builds a ScriptedUsb, drives
 * theController in one of two modes, then checks the trace text, the bytes written, the control
 * requests and the single alert shown. Small helpers assemble both the fakes and the expected
 * trace, so a row states only what differs from a printer that works. Further tests call
 * setup_printer, DeviceIDCreateValueList and UsbGetDeviceID directly for refusals and parsing
 * details that need no controller. Trace comparison is exact, so a changed log line in the tool
 * breaks many rows at once.
 */
#include "setupprinter.hpp"

#include "ScriptedUsb.hpp"
#include "TraceCapture.hpp"
#include "theController.hpp"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Expected in the trace as well as on the pipe. The length matters too, because the completion
// count of a full write equals the size of the command.
const std::string kAuto = "!R! FRPO P1,9; FRPO P4,1; FRPO P5,6; FRPO P8,2; EXIT;";
// At 31 bytes, this is the command that the short write case cuts to 20.
const std::string kPlain = "!R! FRPO P1,9; FRPO P4,0; EXIT;";
// The cast is needed because the value is written as an unsigned literal, while UsbResult also has
// to hold negative results such as -7. Traces show it in hex as e00002c5.
constexpr auto kFailure = static_cast<UsbResult>(0xe00002c5);

// Starts from the FakeInterface defaults, class 7 and subclass 1 with bulk out on pipe 1 and bulk
// in on pipe 2, so an unmodified result is a printer that accepts the command.
FakeInterface orvanta(std::string_view deviceId = "MFG:Orvanta;MDL:X;") {
    FakeInterface f;
    f.deviceId = deviceIdReply(deviceId);
    return f;
}

// Takes the fake by value and returns the changed copy, so one prepared fake can serve a working
// case and a failing case in the same table.
FakeInterface with(FakeInterface f, UsbStep failingStep) {
    f.failures[failingStep] = kFailure;
    return f;
}

// A printer that names its maker only in its USB manufacturer string.
FakeInterface namedByString(std::string deviceIdBytes, std::u16string manufacturer) {
    FakeInterface f;
    f.deviceId = std::move(deviceIdBytes);
    // The index given here must be the key used in strings below. The tool reads it from the
    // descriptor and then asks for string 2, seen as value 0302 in the requests.
    f.deviceDescriptor = deviceDescriptorNamingManufacturer(2);
    f.strings[2] = stringDescriptor(manufacturer);
    return f;
}

// A device ID text of exactly `length` bytes with the maker's key at its end,
// beyond the first 256 bytes when it is long enough.
std::string paddedDeviceId(size_t length) {
    const std::string key = ";MFG:Orvanta;";
    // The prefix takes 4 bytes and the key 13, so length must be at least 17 or the unsigned
    // subtraction wraps. For 298 this gives 281 filler bytes, and the two-byte length field brings
    // the reply to 300.
    return "CMD:" + std::string(length - 4 - key.size(), 'P') + key;
}

// Traced once for each printer interface whose maker is looked up. Cases that expect no such line
// stop before that point, for example when the plug-in is refused or the class is not a printer.
const std::string kAddress = "-------------- Calling UsbGetPrinterAddress\n";

std::string bulkPipes() {
    // Matches the default pipe list of FakeInterface; the lines follow the order of the pipes, so
    // a fake with other pipes needs its own text.
    return "dealWithInterface: found 2 pipes\n"
           "dealWithPipes: grabbing BULK OUT pipe index 1, number 1\n"
           "dealWithPipes: grabbing BULK IN pipe index 2, number 2\n";
}

std::string writeLines(const std::string& command, int inPipe, int result, size_t count) {
    // The callback line shows the in pipe although the bytes go to the out pipe, which is why the
    // two are passed and checked separately. The double space before the last CFRunLoopRun belongs
    // to the compared text.
    return command +
           "\ntransferData: calling CFRunLoopRun\nMyCallbackfunction: " + std::to_string(inPipe) +
           ", " + std::to_string(result) + ", " + std::to_string(count) +
           "\ntransferData: returned from  CFRunLoopRun\n";
}

// The whole trace of one printer that takes the command on pipes 1 (out) and 2 (in).
std::string reached(const std::string& manufacturer, const std::string& command = kAuto) {
    // The manufacturer is the name as traced, which can differ from the bytes in the device ID: an
    // escape character arrives here as a question mark.
    return kAddress + "Manufacturer: [" + manufacturer + "]\n" + bulkPipes() +
           writeLines(command, 2, 0, command.size());
}

// Auto presses ZPDLAuto and expects kAuto, Plain presses ZPDLOnly and expects kPlain.
enum Mode { Auto, Plain };
enum Outcome { Success, Failure };

// One row of the table. The trace and writes are complete expectations, so an empty trace means
// that nothing at all may be logged.
struct MachineCase {
    std::string name;
    std::vector<FakeInterface> machine;
    Mode mode;
    std::string trace;
    std::vector<FakeWrite> writes;
    Outcome outcome;
    // Compared only with the record of interface 0, and an empty list means unchecked rather than
    // no requests.
    std::vector<std::string> requestsOfFirst = {}; // checked when given
};

// A case that fails midway lists the trace up to the failing step and an empty writes list, unless
// the bytes had already gone out.
std::vector<MachineCase> machineCases() {
    // Class 3 here and subclass 2 below each differ from a printer in one value only, so the two
    // show that both values are tested before any request is sent.
    FakeInterface hid;
    hid.interfaceClass = 3;
    FakeInterface scanner = orvanta();
    scanner.interfaceSubClass = 2;
    FakeInterface noSettingZeroPipes = orvanta();
    // Setting 0 has no pipes, which makes the tool switch to setting 1. There the in pipe comes
    // first, so the command must go to pipe 2 and not simply to the first one.
    noSettingZeroPipes.settings = {{}, {bulkIn(1), bulkOut(2)}};
    FakeInterface failingWrite = orvanta();
    // The bytes are still recorded as written; only the completion reports the error, so the write
    // is expected in the list while the outcome is a failure.
    failingWrite.writeResult = -7;
    failingWrite.writeTransferred = 0;
    FakeInterface shortWrite = orvanta();
    // The result stays a success but 20 is less than the 31 bytes of kPlain, so the count alone
    // must turn the run into a failure.
    shortWrite.writeTransferred = 20;
    FakeInterface noBulkOut = orvanta();
    noBulkOut.settings = {{bulkIn(2), interruptIn(3)}};
    FakeInterface secondInterface = orvanta();
    // The request's value is the configuration minus one, and its index holds the interface number
    // in the high byte and the alternate setting in the low one. Configuration 2 and interface 1
    // thus give 0001 and 0100.
    secondInterface.configurationValue = 2;
    secondInterface.interfaceNumber = 1;
    FakeInterface deviceIdRefused = namedByString("", u"Orvanta Europe");
    deviceIdRefused.failures[UsbStep::DeviceIdRequest] = kFailure;
    // Both sources of a name fail here: the device ID is refused, and the device descriptor leads
    // to no string request.
    FakeInterface nothingKnown = with(FakeInterface{}, UsbStep::DeviceIdRequest);

    // Several rows sit on a limit. A length field of 253 is served by the first 256-byte request,
    // while 254 and 300 cause a second request of exactly that size. The field counts its own two
    // bytes, so a value of 1 is invalid and the manufacturer string is used. In the cut name, 254
    // letters and a two-byte character make 256 bytes; cutting at 255 would split the character,
    // so the name ends at 254 and the maker's name behind it is lost. With several printers, one
    // that is reached makes the run a success.
    return {
        {"MfgKey",
         {orvanta()},
         Auto,
         reached("Orvanta"),
         {{0, 1, kAuto}},
         Success,
         {"a1 00 0000 0000 256"}},
        {"ManufacturerKeyWithoutCaseAndSpacesSkipped",
         {orvanta("manufacturer:  Orvanta;MDL:X;")},
         Plain,
         reached("Orvanta", kPlain),
         {{0, 1, kPlain}},
         Success},
        {"NoKeyFallsBackToManufacturerString",
         {namedByString(deviceIdReply("MDL:X;CMD:PS;"), u"Orvanta Europe")},
         Auto,
         reached("Orvanta Europe"),
         {{0, 1, kAuto}},
         Success,
         {"a1 00 0000 0000 256", "80 06 0100 0000 18", "80 06 0302 0409 258"}},
        {"DeviceIdRefusedFallsBackToManufacturerString",
         {deviceIdRefused},
         Auto,
         reached("Orvanta Europe"),
         {{0, 1, kAuto}},
         Success},
        {"DeviceIdNotUtf8FallsBackToManufacturerString",
         {namedByString(deviceIdReply("MFG:Orv\xff"
                                      "anta;"),
                        u"Orvanta \u00c9")},
         Auto,
         reached("Orvanta \u00c9"),
         {{0, 1, kAuto}},
         Success},
        {"LengthFieldShorterThanItselfFallsBackToManufacturerString",
         {namedByString(std::string("\0\1MFG:Acme;", 11), u"Orvanta")},
         Auto,
         reached("Orvanta"),
         {{0, 1, kAuto}},
         Success},
        {"LengthField300AsksAgainWith300",
         {orvanta(paddedDeviceId(298))},
         Auto,
         reached("Orvanta"),
         {{0, 1, kAuto}},
         Success,
         {"a1 00 0000 0000 256", "a1 00 0000 0000 300"}},
        {"LengthField254AsksAgain",
         {orvanta(paddedDeviceId(252))},
         Auto,
         reached("Orvanta"),
         {{0, 1, kAuto}},
         Success,
         {"a1 00 0000 0000 256", "a1 00 0000 0000 254"}},
        {"LengthField253ReadFromFirstReply",
         {orvanta(paddedDeviceId(251))},
         Auto,
         reached("Orvanta"),
         {{0, 1, kAuto}},
         Success,
         {"a1 00 0000 0000 256"}},
        {"DeviceIdAsksForConfigurationInterfaceAndSetting",
         {secondInterface},
         Auto,
         reached("Orvanta"),
         {{0, 1, kAuto}},
         Success,
         {"a1 00 0001 0100 256"}},
        {"NoManufacturerAnywhere",
         {nothingKnown},
         Auto,
         kAddress,
         {},
         Failure,
         {"a1 00 0000 0000 256", "80 06 0100 0000 18"}},
        {"LongManufacturerStringGivesNone",
         {namedByString(deviceIdReply("MDL:X;"), u"Orvanta" + std::u16string(60, u'x'))},
         Auto,
         kAddress,
         {},
         Failure},
        {"OtherMakerLoggedAndSkipped",
         {orvanta("MFG:Acme;MDL:Z;")},
         Auto,
         kAddress + "Manufacturer: [Acme]\n",
         {},
         Failure},
        {"MakerNameIsCaseSensitive",
         {orvanta("MFG:ORVANTA;")},
         Auto,
         kAddress + "Manufacturer: [ORVANTA]\n",
         {},
         Failure},
        {"NameCutAt255BytesOnACharacterBorder",
         {orvanta("MFG:" + std::string(254, 'A') + "\u00c9Orvanta;")},
         Auto,
         kAddress + "Manufacturer: [" + std::string(254, 'A') + "]\n",
         {},
         Failure},
        {"ControlCharactersOfTheNameNotTraced",
         {orvanta("MFG:Orvanta\x1b[2J;")},
         Auto,
         reached("Orvanta?[2J"),
         {{0, 1, kAuto}},
         Success},
        {"OtherClassesNotAsked", {hid, scanner}, Auto, "", {}, Failure},
        {"TwoPrintersBothWritten",
         {orvanta(), hid, orvanta("MFG:Orvanta;MDL:Y;")},
         Auto,
         reached("Orvanta") + reached("Orvanta"),
         {{0, 1, kAuto}, {2, 1, kAuto}},
         Success},
        {"NoEndpointsOnSettingZeroUsesSettingOne",
         {noSettingZeroPipes},
         Auto,
         kAddress +
             "Manufacturer: [Orvanta]\n"
             "dealWithInterface: found 0 pipes\n"
             "dealWithPipes: grabbing BULK IN pipe index 1, number 1\n"
             "dealWithPipes: grabbing BULK OUT pipe index 2, number 2\n" +
             writeLines(kAuto, 1, 0, kAuto.size()),
         {{0, 2, kAuto}},
         Success},
        {"FailedWriteIsNoSuccess",
         {failingWrite},
         Auto,
         kAddress + "Manufacturer: [Orvanta]\n" + bulkPipes() + writeLines(kAuto, 2, -7, 0),
         {{0, 1, kAuto}},
         Failure},
        {"ShortWriteIsNoSuccess",
         {shortWrite},
         Plain,
         kAddress + "Manufacturer: [Orvanta]\n" + bulkPipes() + writeLines(kPlain, 2, 0, 20),
         {{0, 1, kPlain}},
         Failure},
        {"WriteThatCannotStartIsNoSuccess",
         {with(orvanta(), UsbStep::WritePipe)},
         Auto,
         kAddress + "Manufacturer: [Orvanta]\n" + bulkPipes() + kAuto +
             "\ntransferData: WritePipe Failed, err = e00002c5\n",
         {},
         Failure},
        {"NoBulkOutPipeWritesNothing",
         {noBulkOut},
         Auto,
         kAddress + "Manufacturer: [Orvanta]\n"
                    "dealWithInterface: found 2 pipes\n"
                    "dealWithPipes: grabbing BULK IN pipe index 1, number 2\n"
                    "dealWithPipes: skipping pipe 2 because it is not a bulk pipe\n"
                    "dealWithPipes: no BULK OUT pipe, nothing written\n",
         {},
         Failure},
        {"FailedPrinterDoesNotHideReachedOne",
         {with(orvanta(), UsbStep::Open), orvanta()},
         Auto,
         kAddress +
             "Manufacturer: [Orvanta]\n"
             "dealWithInterface: unable to open interface. ret = e00002c5\n" +
             reached("Orvanta"),
         {{1, 1, kAuto}},
         Success},
        {"PlugInRefused",
         {with(orvanta(), UsbStep::CreatePlugIn)},
         Auto,
         "dealWithInterface: unable to create plugin. ret = e00002c5, iodev = 0x1\n",
         {},
         Failure},
        {"InterfaceRefused",
         {with(orvanta(), UsbStep::QueryInterface)},
         Auto,
         "dealWithInterface: unable to create a device interface. ret = e00002c5, intf = (nil)\n",
         {},
         Failure},
        {"ClassUnreadable", {with(orvanta(), UsbStep::GetInterfaceClass)}, Auto, "", {}, Failure},
        {"EndpointsUncountable",
         {with(orvanta(), UsbStep::GetNumEndpoints)},
         Auto,
         kAddress + "Manufacturer: [Orvanta]\n"
                    "dealWithInterface: unable to get number of endpoints. ret = e00002c5\n",
         {},
         Failure},
        {"SettingOneRefused",
         {with(noSettingZeroPipes, UsbStep::SetAlternateInterface)},
         Auto,
         kAddress + "Manufacturer: [Orvanta]\n"
                    "dealWithInterface: found 0 pipes\n"
                    "dealWithInterface: unable to set alternate interface 1. ret = e00002c5\n",
         {},
         Failure},
        {"PipePropertiesUnreadable",
         {with(orvanta(), UsbStep::GetPipeProperties)},
         Auto,
         kAddress + "Manufacturer: [Orvanta]\n"
                    "dealWithInterface: found 2 pipes\n"
                    "dealWithPipes: unable to get pipe properties for pipe 1, err = e00002c5\n",
         {},
         Failure},
        {"NoEventSource",
         {with(orvanta(), UsbStep::CreateEventSource)},
         Auto,
         kAddress + "Manufacturer: [Orvanta]\n" + bulkPipes() + kAuto +
             "\ntransferData: unable to create event source, err = e00002c5\n",
         {},
         Failure},
        {"CloseRefusedAfterWrite",
         {with(orvanta(), UsbStep::Close)},
         Auto,
         reached("Orvanta") + "dealWithInterface: unable to close interface. ret = e00002c5\n",
         {{0, 1, kAuto}},
         Failure},
        {"ReleaseRefusedIsOnlyLogged",
         {with(orvanta(), UsbStep::Release)},
         Auto,
         reached("Orvanta") + "dealWithPrinter: unable to release interface. ret = e00002c5\n",
         {{0, 1, kAuto}},
         Success},
    };
}

struct ShownAlert {
    bool informational;
    std::string title, message, button;
};

// Stands in for the dialog so that the test can count alerts and read their text.
class RecordingAlertPanel : public AlertPanel {
  public:
    void runInformationalAlertPanel(std::string_view title, std::string_view message,
                                    std::string_view button) override {
        // The views are copied into strings, because the text they point to need not outlive the
        // call.
        shown.push_back({true, std::string(title), std::string(message), std::string(button)});
    }
    void runAlertPanel(std::string_view title, std::string_view message,
                       std::string_view button) override {
        shown.push_back({false, std::string(title), std::string(message), std::string(button)});
    }
    std::vector<ShownAlert> shown;
};

TEST(EmulationSelector, FakeMachines) {
    // USB layer, alerts and trace are built anew for each row, so nothing recorded in one case can
    // show up in the next.
    for (const MachineCase& c : machineCases()) {
        SCOPED_TRACE(c.name);
        ScriptedUsb usb(c.machine);
        RecordingAlertPanel alerts;
        // Must exist before the controller runs, or the first trace lines would miss the buffer.
        // Its destructor detaches the stream before the next row attaches another.
        TraceCapture trace;
        theController controller(usb, alerts);
        if (c.mode == Auto)
            controller.ZPDLAuto();
        else
            controller.ZPDLOnly();

        EXPECT_EQ(trace.text(), c.trace);
        EXPECT_EQ(usb.writes, c.writes);
        if (!c.requestsOfFirst.empty()) {
            EXPECT_EQ(usb.records[0].requests, c.requestsOfFirst);
        }

        // Guards the index below. A failed ASSERT leaves the whole test, so the remaining rows do
        // not run, whereas the EXPECT checks let the loop go on.
        ASSERT_EQ(alerts.shown.size(), 1u);
        const ShownAlert& alert = alerts.shown[0];
        EXPECT_EQ(alert.informational, c.outcome == Success);
        EXPECT_EQ(alert.button, "Close");
        if (c.outcome == Success) {
            EXPECT_EQ(alert.title, c.mode == Auto ? "Printer set to ZPDL Auto mode"
                                                  : "Printer set to ZPDL mode");
            EXPECT_EQ(alert.message, "");
        } else {
            EXPECT_EQ(alert.title, "Error");
            EXPECT_EQ(alert.message, "Cannot find and communicate with a Orvanta Pell printer");
        }

        // Every interface opened is closed again, none is released twice, and
        // nothing is left in the run loop.
        for (const FakeInterfaceRecord& record : usb.records) {
            EXPECT_EQ(record.opens, record.closes);
            // The bound is one or fewer, so an interface that was never obtained passes with zero
            // releases.
            EXPECT_LE(record.releases, 1);
        }
        // A source left behind would point to an event source of a finished transfer, and a queued
        // completion would mean that the run loop returned too early.
        EXPECT_EQ(usb.runLoop.sourceCount(), 0u);
        EXPECT_TRUE(usb.runLoop.completions.empty());
        EXPECT_FALSE(usb.masterPortOpen);
        EXPECT_EQ(usb.matchedClassName, "IOUSBInterface");
    }
}

// Calls setup_printer without the controller, so only the return value and the trace are checked.
// Each block has its own scope, which ends the first trace capture before the second begins.
TEST(EmulationSelector, LayerRefusalsEndTheRun) {
    {
        ScriptedUsb usb({orvanta()});
        usb.masterPortResult = kFailure;
        TraceCapture trace;
        EXPECT_FALSE(setup_printer(usb, true));
        EXPECT_EQ(trace.text(), "USBSimpleExample: could not create master port, err = e00002c5\n");
        EXPECT_TRUE(usb.writes.empty());
    }
    {
        ScriptedUsb usb({orvanta()});
        usb.matchingAvailable = false;
        TraceCapture trace;
        EXPECT_FALSE(setup_printer(usb, true));
        EXPECT_EQ(trace.text(), "USBSimpleExample: could not create matching dictionary\n");
        EXPECT_TRUE(usb.writes.empty());
        // Here the port had been opened before the dictionary was refused, so the early return has
        // to release it.
        EXPECT_FALSE(usb.masterPortOpen);
    }
}

// An absent manufacturer means that no key was found, while an empty string means that the key was
// there without a value.
struct ValueCase {
    std::string name;
    std::string deviceId;
    std::optional<std::string> manufacturer;
};

TEST(EmulationSelector, DeviceIDCreateValueList) {
    // The first key wins wherever it stands: with MANUFACTURER:B before MFG:A the result is A.
    // Spaces after the key are dropped but a tab is kept, and a value without a closing semicolon
    // runs to the end.
    const ValueCase cases[] = {
        {"Mfg", "MFG:Orvanta;MDL:X;", "Orvanta"},
        {"ManufacturerAnyCase", "manufacturer:  Orvanta;", "Orvanta"},
        {"KeyBeforeAlternative", "MANUFACTURER:B;MFG:A;", "A"},
        {"MfgAnyCase", "mfg:A;", "A"},
        {"ValueToTheEnd", "MDL:X;MFG:Orvanta", "Orvanta"},
        {"EmptyValue", "MFG:;MDL:X;", ""},
        {"OnlySpacesAreSkipped", "MFG:\tA;", "\tA"},
        {"KeyAtTheEnd", "MDL:X;MFG:", ""},
        {"NoKey", "MDL:X;CMD:PS;", std::nullopt},
        {"Empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceIDCreateValueList(c.deviceId, "MFG:", "MANUFACTURER:"), c.manufacturer);
    }
}

TEST(EmulationSelector, UsbGetDeviceIDWithoutInterface) {
    // Filled beforehand to prove that the failing call clears the output instead of leaving the
    // old value to be taken for a device ID.
    std::optional<std::string> deviceId = "stale";
    EXPECT_EQ(UsbGetDeviceID(nullptr, deviceId), -1);
    EXPECT_FALSE(deviceId);
}

} // namespace
