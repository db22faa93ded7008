#include "CoverMode.hpp"
#include "FilterError.hpp"
#include "FilterVersion.hpp"
#include "OptionReadings.hpp"
#include "PostScriptText.hpp"
#include "PrintableDataConverter.hpp"
#include "Utf8.hpp"
#include "WatermarkProcedures.hpp"

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

constexpr const char* kUniversalExit = "\033%-12345X";

// Job and user names go into job-language lines and DSC comments whose readers
// stop at long lines (Ghostscript's job-language reader fails the job at about
// 256 bytes). 80 characters is the job-language limit for a job name; the byte
// limit keeps every such line under 255 bytes also for names in wide scripts.
constexpr std::size_t kHeaderNameCharacters = 80;
constexpr std::size_t kHeaderNameBytes = 200;
// A box password cannot be cut without locking the job in its box: a longer
// one fails the job.
constexpr std::size_t kBoxPasswordBytes = 200;

std::string headerName(const std::string& name) {
    return std::string(cutAtCharacterBoundary(name, kHeaderNameCharacters, kHeaderNameBytes));
}

std::string fourDigits(int32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return digits;
}

// The pages per sheet of the job: number-up, else the layout's rows times
// columns (0 when neither is given).
int32_t pagesPerSheet(const PrintTicketDictionary& o) {
    int32_t nup = integerReading(o.value(key::numberUp));
    if (nup != 0) return nup;
    int64_t cells = int64_t{integerReading(o.value(key::layoutRows))} *
                    integerReading(o.value(key::layoutColumns));
    return static_cast<int32_t>(std::clamp<int64_t>(cells, INT32_MIN, INT32_MAX));
}

// The hold of a job kept in a custom box: the box (when its number reads)
// and its password, which must fit whole.
std::string customBoxHold(const PrintTicketDictionary& o) {
    std::string pjl = "@PJL SET HOLD=ZUSERBOX\n";
    int32_t box = integerReading(o.value(key::boxNumber));
    if (!isSaturated(box)) pjl += "@PJL SET ZUSERBOXID=\"" + fourDigits(box) + "\"\n";
    const std::string password = unescapeOptionValue(o.value(key::boxPassword));
    if (password.size() > kBoxPasswordBytes)
        throw FilterError("the box password is longer than " + std::to_string(kBoxPasswordBytes) +
                          " bytes");
    return pjl + "@PJL SET ZUSERBOXPASSWORD=\"" + pjlQuotedValue(password) + "\"\n";
}

} // namespace

// Writes the job-language header, names the job in the header comments and
// defaults, reads the page count and the pages per sheet, and puts the
// watermark procedures in front of the prolog.
// Leaves currentLine() on the "%%BeginProlog" line, not yet written (or at the end).
void PrintableDataConverter::convertHeader() {
    const std::string jobName = headerName(jobInfo.jobName);
    const std::string userName = headerName(jobInfo.userName);
    queueToWriteString(std::string(kUniversalExit) + "@PJL JOB NAME=\"" + pjlQuotedValue(jobName) +
                       "\"\n");
    queueToWriteString(std::string("@PJL COMMENT ") + kFilterVersion + "\n");

    const Line* line = printableData->nextLine();
    if (line && hasPrefix(*line, kUniversalExit)) line = printableData->nextLine();
    line = convertHeaderComments(line, jobName, userName);
    convertHeaderDefaults(line);
    if (jobInfo.originalPageCount == 0)
        jobInfo.originalPageCount = static_cast<uint32_t>(trailerPageCount_);
}

const Line* PrintableDataConverter::convertHeaderComments(const Line* line,
                                                          const std::string& jobName,
                                                          const std::string& userName) {
    bool droppedJobName = false, droppedReadyMessage = false, droppedEnterLanguage = false;
    bool sawPostScript = false, sawTitle = false, sawFor = false;
    for (; line; line = printableData->nextLine()) {
        if (!droppedJobName && hasPrefix(*line, "@PJL JOB NAME")) {
            droppedJobName = true;
        } else if (!droppedReadyMessage && hasPrefix(*line, "@PJL RDYMSG")) {
            droppedReadyMessage = true;
        } else if (!droppedEnterLanguage && hasPrefix(*line, "@PJL ENTER LANGUAGE=POSTSCRIPT")) {
            droppedEnterLanguage = true;
        } else if (!sawPostScript && hasPrefix(*line, "%!PS-Adobe")) {
            sawPostScript = true;
            std::string pjl = "@PJL JOBNAME=\"" + pjlQuotedValue(jobName) + "\"\n@PJL USERNAME=\"" +
                              pjlQuotedValue(userName) + "\"\n";
            if (jobInfo.jobSpooling == kCustomBoxSpooling)
                pjl += customBoxHold(options ? *options : noOptions());
            pjl += "@PJL ENTER LANGUAGE=POSTSCRIPT\n";
            queueToWriteString(pjl);
            queueToWriteLine(*line);
        } else if (!sawTitle && hasPrefix(*line, "%%Title: ")) {
            sawTitle = true;
            queueToWriteString("%%Title: " + dscCommentValue(jobName) + "\n");
        } else if (!sawFor && hasPrefix(*line, "%%For: ")) {
            sawFor = true;
            queueToWriteString("%%For: " + dscCommentValue(userName) + "\n");
        } else {
            queueToWriteLine(*line);
            if (hasPrefix(*line, "%%EndComments")) return printableData->nextLine();
        }
    }
    return line;
}

void PrintableDataConverter::convertHeaderDefaults(const Line* line) {
    bool sawTitleDefault = false, sawForDefault = false, sawPages = false;
    for (; line; line = printableData->nextLine()) {
        if (!sawTitleDefault && hasPrefix(*line, "/Title")) {
            sawTitleDefault = true;
            queueToWriteString("/Title(" + postScriptStringBody(jobInfo.jobName) + ")def\n");
        } else if (!sawForDefault && hasPrefix(*line, "/For")) {
            sawForDefault = true;
            queueToWriteString("/For(" + postScriptStringBody(jobInfo.userName) + ")def\n");
        } else if (hasPrefix(*line, "%%BeginProlog")) {
            layout.nup = pagesPerSheet(options ? *options : noOptions());
            if (features.watermarkOn()) {
                queueToWriteString(watermarkParameterBlock());
                queueToWriteString(watermarkProcedures(layout.nup));
            }
            return;
        } else {
            if (!sawPages && hasPrefix(*line, "/Pages ")) {
                sawPages = true;
                int32_t pages = firstDecimalNumber(*line);
                jobInfo.originalPageCount = isSaturated(pages) ? 0 : static_cast<uint32_t>(pages);
            }
            queueToWriteLine(*line);
        }
    }
}

} // namespace orv
