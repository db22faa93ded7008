#include "OptionReadings.hpp"
#include "PrintableDataConverter.hpp"

namespace orv {

// Loads the job options into jobInfo and the converter's fields, before any
// output is written.
void PrintableDataConverter::loadJobInfo(const ConversionInputs& inputs) {
    options = inputs.options;
    trailerPageCount_ = inputs.trailerPageCount;
    if (!inputs.options) return;
    const PrintTicketDictionary& o = *inputs.options;

    jobInfo.jobName = o.value(key::jobName);
    jobInfo.cleanJobName(inputs.hostVersion);
    jobInfo.userName = o.value(key::jobOwner);
    jobInfo.cleanUserName(inputs.hostVersion);
    jobInfo.jobSpooling = jobSpoolingNumber(o.value(key::zrCollate));
    jobInfo.accessCodeFound = !o.value(key::accessCode).empty();
    // CUPS's pstops defines ESPshowpage only for a real border (or N-up), so
    // "none" must not switch the generated page ends to it.
    const std::string& border = o.value(key::pageBorder);
    borderFlag = !border.empty() && border != "none";
    watermarkCode = o.value(key::watermarkState);
    duplexNum = duplexNumberFromOptions(o);
    const std::string& unspecified = o.value(key::unspecified);
    unspecifiedFlag =
        unspecified.empty() ? 0 : static_cast<uint8_t>(integerReading(unspecified) & 0xFF);
    covermodeCode = integerReading(o.value(key::coverModeValue));
    covermodeButtonState = integerReading(o.value(key::coverModeButtonState));
    transparencyinterleavingCode = integerReading(o.value(key::transparencyInterleaving));
    pageinsertState = o.value(key::pageInsertState);
    inputSlot = o.value(key::inputSlot);
    if (pageinsertState == "On") {
        pageinsertCode = integerReading(o.value(key::pageInsertValue));
        pageinsertValue = o.value(key::pageInsertNums);
        hasPageinsertValue = true;
    } else {
        pageinsertCode = -1;
        pageinsertValue.clear();
        hasPageinsertValue = false;
    }
    const std::string& management = o.value(key::managementCode);
    jobInfo.managmentCodeFound = !management.empty() && management != "Default";
}

} // namespace orv
