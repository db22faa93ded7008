#pragma once

#include "SetupFeatureScan.hpp"
#include "dictionary.hpp"

namespace orv {

// Brings each setting of the job option table to the panels' key, from the
// first source that names it: the panels' own key, else the PPD option a
// standard dialog set ("Custom.VALUE", the bare value, a listed choice), else
// the IPP attribute (job-password, job-account-id, then job-billing). A
// switching choice and the job storage function that the option list does not
// name are taken from the job's setup (`setup`: the queue's defaults as pstops
// selected them). Checks
// every value by the rule its panel applies, and that the job storage
// function has what it needs. Raises FilterError with a reason that names the
// setting and its source, never the value, when a check fails: such a job is
// stopped rather than printed unheld, under another code or cut.
void resolveJobOptionSources(PrintTicketDictionary& options, const SetupFeatureScan& setup);

} // namespace orv
