#pragma once

#include "ByteStream.hpp"
#include "FileParser.hpp"
#include "GestaltWrapper.hpp"
#include "JobInfo.hpp"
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
    std::string watermarkCode;
    int32_t covermodeCode = 0;
    int32_t covermodeButtonState = 0;
    int32_t transparencyinterleavingCode = 0;
    int32_t pageinsertCode = -1;
    int32_t duplexNum = 0;
    int32_t nup = 0;
    std::string inputSlot;
    std::string pageinsertValue;
    bool hasPageinsertValue = false;
    std::string pageinsertState;
    std::string frontCoverStr;
    std::string backCoverStr;
    std::string cvmediaStr;
    std::string timediaStr;
    std::string pimediaStr;
    std::string inputTrayStr;
    bool duplexFlag = false;
    bool pdfFlag = false;
    uint8_t unspecifiedFlag = 0;
    bool borderFlag = false;
    // The prolog pass hooked the watermark into one of the job's own page-end
    // forms; otherwise the setup pass hooks it into the page device's EndPage.
    bool watermarkHookPlaced = false;
    // The back cover was written at "%%EndSetup" and must not be written again.
    bool backCoverWritten = false;
    // The front cover's media was selected in front of the first page.
    bool frontCoverWritten = false;

    // The options of this run; set by loadJobInfo.
    const PrintTicketDictionary* options = nullptr;

  private:
    void loadJobInfo(const ConversionInputs& inputs);
    void convertHeader();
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
