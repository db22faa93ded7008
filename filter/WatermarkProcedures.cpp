/*
 * Supplies the PostScript that draws a text watermark, as strings built once and returned by
 * reference. The pieces meet in the print job: the parameter block defines the WM names, the
 * procedures look them up while drawing, and the EndPage hook picks one of the two procedures by
 * WMTRANSPARENT. Values set after the procedures are defined therefore still count, provided they
 * come before the first page ends.
 */
#include "WatermarkProcedures.hpp"

namespace orv {

namespace {

// The procedure text, cut around the one line that only one page per sheet has.
constexpr const char* kProceduresHead =
    "%%Overlay draw function is defined here\n"
    "%%Usage: 1 0 0 30 1 /Helvetica 50 (super long testing watermark ) 2 DrawOverlay\n"
    "/DrawOverlay {\n"
    "/center {dup stringwidth pop 2 div neg dup rmoveto} def\n"
    "gsave\n";
// Resets the matrix and clip to the device's defaults, so scaling left by the page cannot move the
// overlay. In an N-up cell the same reset would throw away the cell's coordinate system, hence the
// separate piece.
constexpr const char* kOverlayInitGraphics = "initgraphics\n";
// The origin moves to the page centre, then WMANGLE turns the axes. WMFLAG 1 draws the text once,
// 2 tiles it, and other values draw nothing. When tiling, moveto and rmoveto together put the text
// at (x + y, 1.2y), which staggers the rows: x = 50, y = 100 gives (150, 120). DrawWatermark
// paints through a 32 by 32 bit mask of 128 bytes, filled by eight copies of WMINTENSITY, so that
// string must be 16 bytes long.
constexpr const char* kProceduresTail =
    "currentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate\n"
    "WMCOLOR setrgbcolor\n"
    "WMANGLE rotate WMFONT WMSIZE selectfont\n"
    "WMTEXT stringwidth 2 div neg exch 2 div neg exch\n"
    "WMSIZE 0.25 mul sub moveto\n"
    "/MarkLen WMTEXT stringwidth pop 1.0 mul def\n"
    "clippath\n"
    "pathbbox /MaxY exch def /MaxX exch def /MinY exch def /MinX exch def\n"
    "WMFLAG 2 eq { %ifelse\n"
    "MinY WMSIZE 2 mul MaxY\n"
    "{\n"
    "MinX MinX MaxX sub add MarkLen 1.2 mul MaxX MaxX MinX sub add\n"
    "{\n"
    "WMTYPE 1 eq { %ifelse\n"
    "1 index dup moveto\n"
    "currentpoint pop 0.2 mul rmoveto\n"
    "WMTEXT true charpath stroke\n"
    "}\n"
    "{%else\n"
    "1 index dup moveto\n"
    "currentpoint pop 0.2 mul rmoveto\n"
    "WMTEXT show\n"
    "} ifelse\n"
    "} for\n"
    "pop\n"
    "} bind for\n"
    "}{ %else\n"
    "WMFLAG 1 eq {%ifelse\n"
    "MinX MaxX add 2 div MarkLen 2 div sub\n"
    "MinY MaxY add 2 div moveto\n"
    "WMTYPE 1 eq { %ifelse\n"
    "WMTEXT true charpath stroke\n"
    "}{%else\n"
    "WMTEXT show\n"
    "} ifelse\n"
    "}{%else\n"
    "} ifelse\n"
    "} ifelse\n"
    "grestore\n"
    "}def\n"
    "%%End of DrawOverlay procedure section\n"
    "%%Watermark draw function is defined here\n"
    "/DrawWatermark{\n"
    "gsave\n"
    "WMFLAG 2 eq  { %ifelse\n"
    "initgraphics\n"
    "userdict /WMPATTERN <</PaintType 2/PatternType 1/TilingType 3/XStep 32/YStep 32\n"
    "/BBox [0 0 32 32]/PaintProc{ pop 32 32 true [1 0 0 1 0 0] 128 string 0 16 112\n"
    "{1 index exch WMINTENSITY putinterval }for imagemask}>> matrix makepattern put\n"
    "[/Pattern /DeviceRGB] setcolorspace [WMCOLOR] aload pop WMPATTERN setcolor\n"
    "currentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate\n"
    "WMANGLE rotate WMFONT WMSIZE selectfont\n"
    "WMTEXT stringwidth 2 div neg exch 2 div neg exch\n"
    "WMSIZE 0.25 mul sub moveto\n"
    "/MarkLen2 WMTEXT stringwidth pop 1.0 mul def\n"
    "clippath\n"
    "pathbbox /MaxY exch def /MaxX exch def /MinY exch def /MinX exch def\n"
    "MinY WMSIZE 2 mul MaxY\n"
    "{\n"
    "MinX MinX MaxX sub add MarkLen2 1.2 mul MaxX MaxX MinX sub add\n"
    "{\n"
    "1 index dup moveto\n"
    "currentpoint pop 0.2 mul rmoveto\n"
    "WMTEXT show\n"
    "}for\n"
    "pop\n"
    "}bind for\n"
    "}\n"
    "{%else\n"
    "WMFLAG 1 eq\n"
    "{%ifelse\n"
    "initgraphics\n"
    "userdict /WMPATTERN <</PaintType 2/PatternType 1/TilingType 3/XStep 32/YStep 32\n"
    "/BBox [0 0 32 32]/PaintProc{ pop 32 32 true [1 0 0 1 0 0] 128 string 0 16 112\n"
    "{1 index exch WMINTENSITY putinterval }for imagemask}>> matrix makepattern put\n"
    "[/Pattern /DeviceRGB] setcolorspace [WMCOLOR] aload pop WMPATTERN setcolor\n"
    "currentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate\n"
    "WMANGLE rotate WMFONT WMSIZE selectfont\n"
    "WMTEXT stringwidth 2 div neg exch 2 div neg exch\n"
    "WMSIZE 0.25 mul sub moveto\n"
    "WMTEXT show\n"
    "}\n"
    "{%else\n"
    "}ifelse\n"
    "}ifelse\n"
    "grestore\n"
    "}def\n"
    "%%End of DrawWatermark procedure section\n";

// The setup may leave the parameters at their defaults (no size, no text); the
// drawing would then stop the job with an error, so it draws nothing instead.
constexpr const char* kDrawNothingWithoutParameters =
    "%Draw nothing while the watermark has no text or no size\n"
    "/DrawOverlay {WMSIZE 0 ne WMTEXT length 0 ne and //DrawOverlay if} def\n"
    "/DrawWatermark {WMSIZE 0 ne WMTEXT length 0 ne and //DrawWatermark if} def\n";

} // namespace

// WMSIZE 0 keeps the drawing procedures idle until a real size is set. WMCOLOR is a procedure
// because setrgbcolor needs three numbers on the stack; an array would arrive as one object.
const std::string& watermarkParameterBlock() {
    static const std::string block = "/WMINTENSITY <55555555AAAAAAAA55555555AAAAAAAA> def\n"
                                     "/WMTEXT () def\n"
                                     "/WMFONT /Arial-BoldMT def\n"
                                     "/WMCOLOR {0 0 0} def\n"
                                     "/WMTYPE 0 def\n"
                                     "/WMANGLE 0 def\n"
                                     "/WMSIZE 0 def\n"
                                     "/WMTRANSPARENT false def\n"
                                     "/WMFLAG 1 def\n";
    return block;
}

// The guarded redefinitions must come last: //DrawOverlay is replaced by the existing procedure
// while the text is scanned, so the new procedure calls the old one and not itself. A nup of 1 or
// less gets the form with initgraphics.
const std::string& watermarkProcedures(int nup) {
    static const std::string single = std::string(kProceduresHead) + kOverlayInitGraphics +
                                      kProceduresTail + kDrawNothingWithoutParameters;
    static const std::string perCell =
        std::string(kProceduresHead) + kProceduresTail + kDrawNothingWithoutParameters;
    return nup > 1 ? perCell : single;
}

// The EndPage in force is saved in userdict and run first; one copy of its answer decides on
// drawing, the other goes back to the device. If there is none, the substitute tests the reason: 0
// gives true, so the sheet is marked and shipped, and 2 gives false. Install the hook once per
// job, since a second run would save the hook itself and make it call itself endlessly.
const std::string& watermarkEndPageHook() {
    // EndPage gets the page count and the reason (2: deactivation) and answers
    // whether the sheet is shipped; the drawing is guarded like feature code.
    // The system's own setpagedevice, because N-up jobs from CUPS's pstops
    // turn the user-level one off.
    static const std::string hook =
        "%Orvanta watermark: drawn at the end of every sheet that is shipped\n"
        "mark{\n"
        "userdict /OxWMEndPage currentpagedevice /EndPage 2 copy known {get} {pop pop {exch pop 2 "
        "ne}} ifelse put\n"
        "<</EndPage {userdict /OxWMEndPage get exec dup {mark {gsave initgraphics "
        "WMTRANSPARENT {DrawWatermark}{DrawOverlay}ifelse grestore} stopped cleartomark} if}>> "
        "systemdict /setpagedevice get exec\n"
        "}stopped cleartomark\n";
    return hook;
}

} // namespace orv
