#pragma once

#include "JobOptionKeys.hpp"

#include <string_view>

// The watermark panel's names. The state key and the free text come from the
// shared option table (key::watermarkState, key::watermarkCustomText); the
// nine PPD options and the rest are the panel's own.
namespace orv {

// The nine PPD options that make a watermark, in the order save hands them over.
inline constexpr const char* kWmText = "WmText";
inline constexpr const char* kWmFont = "WmFont";
inline constexpr const char* kWmColor = "WmColor";
inline constexpr const char* kWmType = "WmType";
inline constexpr const char* kWmAngle = "WmAngle";
inline constexpr const char* kWmFlag = "WmFlag";
inline constexpr const char* kWmSize = "WmSize";
inline constexpr const char* kWmTransparent = "WmTransparent";
inline constexpr const char* kWmIntensity = "WmIntensity";

// The choices of "WmFlag": repeated, once, or no watermark.
inline constexpr const char* kFlagMultiple = "Multiple";
inline constexpr const char* kFlagSingle = "Single";
inline constexpr const char* kFlagNone = "None";

// The colour rule's inputs: the setting of the colour mode and its colour
// choice, and the PPD attribute of a colour device.
inline constexpr std::string_view kColorModelKey = "ColorModel";
inline constexpr const char* kColorModelColour = "CMYK";
inline constexpr const char* kColorDeviceAttr = "ColorDevice";

// "Off" is both the state value and the string-table key of its summary text.
inline constexpr std::string_view kOffKey = optionValue::off;

// The items the menus select by default (size and intensity in the middle).
inline constexpr int kDefaultSizeItem = 4;
inline constexpr int kDefaultIntensityItem = 2;

// How the angle text looks when the user may edit it, and when greyed.
inline constexpr const char* kNormalText = "black";
inline constexpr const char* kNormalBackground = "white";
inline constexpr const char* kGreyedText = "grey";
inline constexpr const char* kGreyedBackground = "windowBackground";

} // namespace orv
