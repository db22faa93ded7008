// From the dialog to the printer-ready job: pdehost runs the job settings
// panel on the shipped PPD, and its option list goes through cupsfilter.
#include "ChainHarness.hpp"
#include "JobSettingsDialog.hpp"

namespace {} // namespace
