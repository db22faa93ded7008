#pragma once

#include "ByteStream.hpp"
#include "FileParser.hpp"
#include "GestaltWrapper.hpp"
#include "JobInfo.hpp"
#include "OptionReadings.hpp"
#include "PublishingCodes.hpp"
#include "dictionary.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

// What one conversion runs with, handed in by the entry.
struct ConversionInputs {
    const PrintTicketDictionary* options = nullptr; // none: the fields keep their defaults
    // The count in the spool file's tail (0: none), for a header that names none.
    int32_t trailerPageCount = 0;
    VersionNumber hostVersion = kDefaultHostVersion;
};

// Rewrites the spooled job section by section (job-language header and
// header comments, prolog, setup, the rest) and writes it through a small
// buffer to the destination. The page engine reads and changes its fields.
class PrintableDataConverter {
  public:
    static constexpr std::size_t kFlushThreshold = 4096;

    PrintableDataConverter();
    PrintableDataConverter(std::shared_ptr<ByteStream> printable,
                           std::shared_ptr<ByteStream> destination);
    static std::unique_ptr<PrintableDataConverter>
    converterWithPrintableAndSendTo(std::shared_ptr<ByteStream> printable,
                                    std::shared_ptr<ByteStream> destination) {
        return std::make_unique<PrintableDataConverter>(std::move(printable),
                                                        std::move(destination));
    }

    void setPrintableData(std::shared_ptr<ByteStream> printable);
    void setDestination(std::shared_ptr<ByteStream> destination);

    // Runs the whole conversion; does nothing without a reader or destination.
    void convertPrintable(const ConversionInputs& inputs = {});

    // Output. Data whose last byte is zero loses that byte (lines from the
    // reader carry one); the buffer is written once it holds 4096 bytes.
    void queueToWriteData(std::string_view data);
    void queueToWriteString(std::string_view text) { queueToWriteData(text); }
    // Writes a line from the reader as it is; when it is the head of a cut
    // line, its rest follows it unchanged.
    void queueToWriteLine(const Line& line);
    // Bytes as they are, a last zero byte included.
    void queueToWriteBytes(std::string_view bytes);
    void flushWriteBuffer();

    // --- Converter fields (read and changed by the sections and the page engine)
    std::unique_ptr<FileParser> printableData;
    std::shared_ptr<ByteStream> destination;
    std::string writeBuffer;
    JobInfo jobInfo;

    // What the options ask the publishing features and the watermark to do;
    // the setup pass and the page engine take back what the job cannot carry.
    struct FeatureCodes {
        std::string watermarkCode; // "OxWatermarkState"
        int32_t covermodeCode = 0; // coverMode bits; 0: no covers
        int32_t covermodeButtonState = coverChoice::none;
        int32_t transparencyinterleavingCode = interleaveMode::off;
        int32_t pageinsertCode = kNoPageInsert; // an insertMode while page insertion is on
        std::string pageinsertValue;            // the page list, while it is on
        // Media selections say "/MediaType (None)" ("OxUnspecified").
        uint8_t unspecifiedFlag = 0;

        static constexpr int32_t kNoPageInsert = -1;

        bool watermarkOn() const { return watermarkCode == optionValue::on; }
        bool coversOn() const { return covermodeCode != 0; }
        bool bothCoversChosen() const { return covermodeButtonState == coverChoice::frontAndBack; }
        bool interleavingOn() const { return transparencyinterleavingCode != interleaveMode::off; }
        // Each interleaf carries its page once more; otherwise it is blank.
        bool copyInterleaves() const {
            return transparencyinterleavingCode == interleaveMode::copy;
        }
        bool pageInsertOn() const { return pageinsertCode >= 0; }
        // A feature that the page engine carries out.
        bool publishingOn() const { return coversOn() || interleavingOn() || pageInsertOn(); }
    };
    FeatureCodes features;

    // How the job's pages are laid out on sheets.
    struct LayoutFlags {
        int32_t duplexNum = duplexMode::unknown;
        bool duplexFlag = false; // printed two-sided
        int32_t nup = 0;         // pages per sheet side
        // The prolog's own page ends lay the pages out ("pm restore", "/pgrs"):
        // job-side N-up.
        bool pdfFlag = false;
        bool borderFlag = false; // a page border is drawn
    };
    LayoutFlags layout;

    // Media selections and cover sheet texts, prepared by the setup pass for
    // the page engine.
    struct PreparedTexts {
        std::string frontCoverStr;
        std::string backCoverStr;
        std::string cvmediaStr;   // the body media, after the front cover
        std::string timediaStr;   // the interleaf media
        std::string pimediaStr;   // the inserted sheets' media
        std::string inputTrayStr; // the job's input slot selection, part of cvmediaStr
    };
    PreparedTexts texts;

    // What the sections have written already.
    struct SectionProgress {
        // The prolog pass hooked the watermark into one of the job's own
        // page-end forms; otherwise the setup pass hooks it into the page
        // device's EndPage.
        bool watermarkHookPlaced = false;
        // The back cover was written at "%%EndSetup" and must not be written again.
        bool backCoverWritten = false;
        // The front cover's media was selected in front of the first page.
        bool frontCoverWritten = false;
    };
    SectionProgress progress;

    // The options of this run; set by loadJobInfo.
    const PrintTicketDictionary* options = nullptr;

  private:
    void loadJobInfo(const ConversionInputs& inputs);
    void convertHeader();
    // The header comments through "%%EndComments": the job's PJL replaced by
    // ours, the title and user named; answers the line after them.
    const Line* convertHeaderComments(const Line* line, const std::string& jobName,
                                      const std::string& userName);
    // The defaults up to "%%BeginProlog", where the watermark procedures go.
    void convertHeaderDefaults(const Line* line);
    void convertProlog();
    void convertJobSetup();

    int32_t trailerPageCount_ = 0;

  public:
    // The last section: the line after "%%EndSetup", the front cover text and
    // the rest of the job, through the page engine when a feature is on.
    void outputRestOfJob();
    // The page engine: streams `rest` (the unread part of the reader's block)
    // followed by the rest of the spool file to the destination, inserting
    // covers, inserted sheets and interleaves at page boundaries.
    void processPublishingFuncs(std::string_view rest);
};

} // namespace orv
