#include "JobSecrets.hpp"

#include "VendorAttributes.hpp"

#include <mutex>
#include <utility>

namespace orv {

namespace {

using JobKey = std::pair<int, int>; // printer id, job id

std::mutex storeLock;
std::map<JobKey, SecretValues>& store() {
    static std::map<JobKey, SecretValues> held;
    return held;
}

JobKey keyOf(pappl_job_t* job) {
    return {papplPrinterGetID(papplJobGetPrinter(job)), papplJobGetID(job)};
}

// Overwrites the first value in place. libcups changes an existing first
// value without touching the message it belongs to, which PAPPL does not
// hand out; any message satisfies the argument check.
void blank(ipp_attribute_t* attribute) {
    ipp_t* scratch = ippNew();
    ippSetString(scratch, &attribute, 0, "");
    ippDelete(scratch);
}

} // namespace

void takeSecretsFromJob(pappl_job_t* job) {
    SecretValues secrets;
    for (const VendorAttribute& vendor : kVendorAttributes) {
        if (!isSecret(vendor)) continue;
        ipp_attribute_t* attribute = papplJobGetAttribute(job, std::string(vendor.name).c_str());
        if (!attribute) continue;
        // PAPPL keeps only text values, as the -supported value says.
        if (const char* value = ippGetString(attribute, 0, nullptr))
            secrets[std::string(vendor.name)] = value;
        blank(attribute);
    }
    if (secrets.empty()) return;
    std::lock_guard lock(storeLock);
    store()[keyOf(job)] = std::move(secrets);
}

SecretValues claimJobSecrets(pappl_job_t* job) {
    std::lock_guard lock(storeLock);
    auto it = store().find(keyOf(job));
    if (it == store().end()) return {};
    SecretValues secrets = std::move(it->second);
    store().erase(it);
    return secrets;
}

void forgetJobSecrets(pappl_job_t* job) {
    std::lock_guard lock(storeLock);
    store().erase(keyOf(job));
}

void onSystemEvent(pappl_system_t*, pappl_printer_t*, pappl_job_t* job, pappl_event_t event,
                   void*) {
    if (!job) return;
    if (event & PAPPL_EVENT_JOB_CREATED) takeSecretsFromJob(job);
    if ((event & (PAPPL_EVENT_JOB_COMPLETED | PAPPL_EVENT_JOB_STATE_CHANGED)) &&
        papplJobGetState(job) >= IPP_JSTATE_CANCELED)
        forgetJobSecrets(job);
}

} // namespace orv
