#pragma once

#include "JobOptionKeys.hpp"

#include <string_view>

// The publishing panel's names. The keys the filter reads come from the shared
// option table (key::coverModeState …, ppdOption::coverMedia …); these are the
// panel's own.
namespace orv {

// Print-setting keys that only the panel reads back: the selected media items.
inline constexpr std::string_view kCmIndexKey = "OxCmIndex";
inline constexpr std::string_view kPiIndexKey = "OxPiIndex";
// The setting the blocking rule reads beside the n-up flag (kPMLayoutNUpKey).
inline constexpr std::string_view kOutputOrderKey = "OutputOrder";
inline constexpr std::string_view kReverseOrder = "Reverse";
// The media menus' paper sources.
inline constexpr std::string_view kInputSlotOption = key::inputSlot;
// A first media choice holding this is the printer's own default paper.
inline constexpr std::string_view kPrinterDefaultMedia = "PrnDef";

// Page insert bits (key::pageInsertValue).
inline constexpr int kPrintOnFront = 1;
inline constexpr int kPrintOnBack = 2;
// Cover choice columns of CmFrontandBackMatrix; the stored radio-button state
// (key::coverModeButtonState) is the column plus one, 0 for none.
inline constexpr int kFrontCoverOnly = 0;
inline constexpr int kFrontAndBackCovers = 1;
inline constexpr int kFrontCoverOnlyState = kFrontCoverOnly + 1;
inline constexpr int kFrontAndBackCoversState = kFrontAndBackCovers + 1;
// The layout may carry the transparency interleaving tab here.
inline constexpr int kExtraTabCount = 3;
inline constexpr int kExtraTabIndex = 1;

} // namespace orv
