#pragma once

#include <string_view>

// Every name under which a job setting travels from a dialog to the filter,
// spelled once: the keys the panels write, the PPD options that standard
// dialogs (GTK, LibreOffice, Qt, `lp -o`) set, and the IPP attributes that
// CUPS hands the filter. JobOptions.hpp says which of them carry the same
// setting and which rule its value follows.
namespace orv {

// Keys as the panels and the print system spell them.
namespace key {
inline constexpr std::string_view watermarkState = "OxWatermarkState";
inline constexpr std::string_view watermarkCustomText = "OxWatermarkCustomText";
inline constexpr std::string_view coverModeState = "OxCoverModeState";
inline constexpr std::string_view coverModeValue = "OxCoverModeValue";
inline constexpr std::string_view coverModeButtonState = "OxCovermodeRadioButtonState";
inline constexpr std::string_view transparencyInterleaving = "OxTransparencyinterleavingValue";
inline constexpr std::string_view pageInsertState = "OxPageinsertState";
inline constexpr std::string_view pageInsertValue = "OxPageinsertValue";
inline constexpr std::string_view pageInsertNums = "OxPageinsertNums";
inline constexpr std::string_view managementCode = "ManagementCodeValue";
inline constexpr std::string_view jobNameLength = "JobNameLengthValue";
inline constexpr std::string_view jobName = "JobNameValue";
inline constexpr std::string_view accessCode = "AccessCodeValue";
inline constexpr std::string_view boxNumber = "BoxNumberValue";
inline constexpr std::string_view boxNumberLength = "BoxNumberLength";
inline constexpr std::string_view boxPassword = "BoxPasswordValue";
inline constexpr std::string_view boxPasswordLength = "BoxPasswordLength";
inline constexpr std::string_view zrCollate = "ZRCollate";
inline constexpr std::string_view jobOwner = "com.apple.print.JobInfo.PMJobOwner";
inline constexpr std::string_view duplexing = "com.apple.print.PrintSettings.PMDuplexing..n.";
inline constexpr std::string_view numberUp = "number-up";
inline constexpr std::string_view layoutRows = "com.apple.print.PrintSettings.PMLayoutRows..n.";
inline constexpr std::string_view layoutColumns =
    "com.apple.print.PrintSettings.PMLayoutColumns..n.";
inline constexpr std::string_view inputSlot = "InputSlot";
inline constexpr std::string_view unspecified = "OxUnspecified";
inline constexpr std::string_view orientation =
    "com.apple.print.subTicket.page_format_ticket..d.com.apple.print.PageFormat.PMOrientation..n.";
inline constexpr std::string_view pageBorder = "page-border";
// CUPS's own duplex options, read when the platform's duplex key is absent.
inline constexpr std::string_view sides = "sides";
inline constexpr std::string_view duplex = "Duplex";
} // namespace key

// PPD options of the shipped PPD that carry job settings for dialogs that
// know nothing of the panels. The free values are single-parameter custom
// options: a dialog sends "Option=Custom.VALUE" (or "Option=VALUE").
namespace ppdOption {
inline constexpr std::string_view jobStorage = "ZRCollate"; // also the panels' key
inline constexpr std::string_view accessCode = "OrvAccessCode";
inline constexpr std::string_view boxNumber = "OrvBoxNumber";
inline constexpr std::string_view boxPassword = "OrvBoxPassword";
inline constexpr std::string_view jobName = "OrvJobName";
inline constexpr std::string_view accounting = "OxManagment";
inline constexpr std::string_view accountID = "OrvAccountID";
inline constexpr std::string_view watermark = "OrvPrintWatermark";
inline constexpr std::string_view watermarkText = "OrvWatermarkText";
inline constexpr std::string_view coverSheets = "OrvCoverSheets";
inline constexpr std::string_view insertSheets = "OrvInsertSheets";
inline constexpr std::string_view insertPages = "OrvInsertPages";
inline constexpr std::string_view interleave = "OrvInterleave";
// The media of the generated sheets, captured by the filter from the setup.
inline constexpr std::string_view coverMedia = "CoverMediaType";
inline constexpr std::string_view insertMedia = "PageMediaType";
inline constexpr std::string_view interleafMedia = "TransMediaType";
// The watermark's parameters: plain PPD choices whose code the filter finds
// in the job's setup.
inline constexpr std::string_view watermarkTextChoice = "WmText";
inline constexpr std::string_view watermarkFont = "WmFont";
inline constexpr std::string_view watermarkColor = "WmColor";
inline constexpr std::string_view watermarkStyle = "WmType";
inline constexpr std::string_view watermarkAngle = "WmAngle";
inline constexpr std::string_view watermarkSize = "WmSize";
inline constexpr std::string_view watermarkTransparency = "WmTransparent";
inline constexpr std::string_view watermarkIntensity = "WmIntensity";
inline constexpr std::string_view watermarkPlacement = "WmFlag";
// The printer's own options, set from the standard IPP attributes.
inline constexpr std::string_view pageSize = "PageSize";
inline constexpr std::string_view pageRegion = "PageRegion";
inline constexpr std::string_view inputSlot = key::inputSlot;
inline constexpr std::string_view mediaType = "MediaType";
inline constexpr std::string_view duplex = key::duplex;
inline constexpr std::string_view colorModel = "ColorModel";
inline constexpr std::string_view lowerTrays = "OrvLowerTrays";
} // namespace ppdOption

// PPD choices with a meaning of their own.
namespace ppdChoice {
// The accounting option's choice for "an account ID is given".
inline constexpr std::string_view accountID = "MG00000000";
} // namespace ppdChoice

// IPP job attributes that CUPS passes to the filter in its options argument.
namespace ippAttribute {
inline constexpr std::string_view jobPassword = "job-password";
// How job-password is sent: only "none" (the code itself) can be a hold key.
inline constexpr std::string_view jobPasswordEncryption = "job-password-encryption";
inline constexpr std::string_view jobAccountID = "job-account-id";
inline constexpr std::string_view jobBilling = "job-billing";
// PWG 5100.3 sheets, read by the printer application from the job.
inline constexpr std::string_view coverFront = "cover-front";
inline constexpr std::string_view coverBack = "cover-back";
inline constexpr std::string_view insertSheet = "insert-sheet";
} // namespace ippAttribute

// The printer application's vendor attributes (each also as NAME-supported
// and NAME-default), one per job setting; at most 32 in all.
namespace ippVendorAttribute {
inline constexpr std::string_view jobStorage = "orvanta-job-storage";
inline constexpr std::string_view accessCode = "orvanta-access-code";
inline constexpr std::string_view boxNumber = "orvanta-box-number";
inline constexpr std::string_view boxPassword = "orvanta-box-password";
inline constexpr std::string_view jobName = "orvanta-stored-job-name";
inline constexpr std::string_view accountID = "orvanta-account-id";
inline constexpr std::string_view watermark = "orvanta-watermark";
inline constexpr std::string_view watermarkText = "orvanta-watermark-text";
inline constexpr std::string_view watermarkOwnText = "orvanta-watermark-own-text";
inline constexpr std::string_view watermarkFont = "orvanta-watermark-font";
inline constexpr std::string_view watermarkColor = "orvanta-watermark-color";
inline constexpr std::string_view watermarkStyle = "orvanta-watermark-style";
inline constexpr std::string_view watermarkAngle = "orvanta-watermark-angle";
inline constexpr std::string_view watermarkSize = "orvanta-watermark-size";
inline constexpr std::string_view watermarkTransparency = "orvanta-watermark-transparency";
inline constexpr std::string_view watermarkIntensity = "orvanta-watermark-intensity";
inline constexpr std::string_view watermarkPlacement = "orvanta-watermark-placement";
inline constexpr std::string_view coverSheets = "orvanta-cover-sheets";
inline constexpr std::string_view coverMedia = "orvanta-cover-media";
inline constexpr std::string_view insertSheets = "orvanta-insert-sheets";
inline constexpr std::string_view insertPages = "orvanta-insert-pages";
inline constexpr std::string_view insertMedia = "orvanta-insert-media";
inline constexpr std::string_view interleave = "orvanta-interleave";
inline constexpr std::string_view interleaveMedia = "orvanta-interleave-media";
} // namespace ippVendorAttribute

// Values with a meaning of their own.
namespace optionValue {
inline constexpr std::string_view on = "On";
inline constexpr std::string_view off = "Off";
// Chosen in a PPD option that takes a free value: no value given.
inline constexpr std::string_view none = "None";
inline constexpr std::string_view byDefault = "Default";
// The prefix a dialog puts in front of a typed custom value.
inline constexpr std::string_view customPrefix = "Custom.";
} // namespace optionValue

} // namespace orv
