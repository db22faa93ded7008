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
    layout.borderFlag = !border.empty() && border != "none";
    features.watermarkCode = o.value(key::watermarkState);
    layout.duplexNum = duplexNumberFromOptions(o);
    const std::string& unspecified = o.value(key::unspecified);
    features.unspecifiedFlag =
        unspecified.empty() ? 0 : static_cast<uint8_t>(integerReading(unspecified) & 0xFF);
    features.covermodeCode = integerReading(o.value(key::coverModeValue));
    features.covermodeButtonState = integerReading(o.value(key::coverModeButtonState));
    features.transparencyinterleavingCode = integerReading(o.value(key::transparencyInterleaving));
    if (o.value(key::pageInsertState) == optionValue::on) {
        features.pageinsertCode = integerReading(o.value(key::pageInsertValue));
        features.pageinsertValue = o.value(key::pageInsertNums);
    } else {
        features.pageinsertCode = FeatureCodes::kNoPageInsert;
        features.pageinsertValue.clear();
    }
    const std::string& management = o.value(key::managementCode);
    jobInfo.managmentCodeFound = !management.empty() && management != optionValue::byDefault;
}

} // namespace orv
