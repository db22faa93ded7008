#pragma once

#include <string>

namespace orv {

// The watermark's PostScript: the parameter block with its defaults (the job
// setup's watermark feature code sets the real values) and the two drawing
// procedures. With more than one page per sheet the overlay is drawn in the
// coordinate system of the cell instead of the device's default one.
const std::string& watermarkParameterBlock();
const std::string& watermarkProcedures(int nup);

// The page-end hooks that call the drawing procedures.
inline constexpr const char* kWatermarkEpHook =
    "/ep{pgsave restore WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse showpage }def\n";
inline constexpr const char* kWatermarkPmRestoreHook =
    "pm restore WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse\n";
inline constexpr const char* kWatermarkPgrsHook =
    "//Adobe_AGM_Core/AGMCORE_save get restore save WMTRANSPARENT "
    "{DrawWatermark}{DrawOverlay}ifelse restore\n";
inline constexpr const char* kWatermarkPgrsNupHook =
    "//Adobe_AGM_Core/AGMCORE_save get restore save 0 currentpagedevice/PageSize get 1 get "
    "translate 1 -1 scale WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse restore\n";

// For jobs without any of those page-end forms: draws the watermark from the
// page device's EndPage procedure, after the one already in force, for every
// sheet that is shipped (not for the device's deactivation). Set in the setup,
// so that the job's own page saves and restores keep it.
const std::string& watermarkEndPageHook();

} // namespace orv
