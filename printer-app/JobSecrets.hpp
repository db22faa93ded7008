#pragma once

#include <map>
#include <pappl/pappl.h>
#include <string>

namespace orv {

using SecretValues = std::map<std::string, std::string, std::less<>>; // vendor name -> value

// Takes the secret vendor attributes (access code, box password) out of a
// job as soon as PAPPL has created it: their values go to memory held here
// until the job prints, and the job keeps only blanks. PAPPL answers job
// attributes to any user and keeps them after the job; this way no other
// user, no later Get-Job-Attributes and no saved state sees a code.
void takeSecretsFromJob(pappl_job_t* job);
// The secrets of a job, handed out once.
SecretValues claimJobSecrets(pappl_job_t* job);
// Drops what is held for a job that ended without printing.
void forgetJobSecrets(pappl_job_t* job);

// PAPPL's event callback: takes secrets from new jobs, forgets them for jobs
// that end.
void onSystemEvent(pappl_system_t* system, pappl_printer_t* printer, pappl_job_t* job,
                   pappl_event_t event, void* data);

} // namespace orv
