#include "CoverMode.hpp"
#include "JobSetupPass.hpp"
#include "PostScriptText.hpp"
#include "WatermarkText.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace orv {

namespace {

// The choice a "%%BeginFeature: *Keyword Choice" line names.
std::string_view blockChoice(const Line& line) {
    std::string_view text = lineText(line);
    std::size_t keyword = text.find('*');
    if (keyword == std::string_view::npos) return {};
    std::size_t start = text.find_first_not_of(" \t", text.find_first_of(" \t", keyword));
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_first_of(" \t\r\n", start);
    return text.substr(start, end == std::string_view::npos ? end : end - start);
}

// "%%BeginFeature:" followed by the given keyword as a whole word.
bool beginsFeature(const Line& line, std::string_view keyword) {
    if (!hasPrefix(line, "%%BeginFeature:")) return false;
    std::string_view rest = lineText(line).substr(15);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    if (rest.substr(0, keyword.size()) != keyword) return false;
    rest.remove_prefix(keyword.size());
    return rest.empty() || rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' ||
           rest.front() == '\n';
}

// One placeholder of the job storage block, replaced at its first occurrence.
struct Placeholder {
    std::string_view text;
    std::string replacement;
    bool pending;
};

// Replaces, in one line of the block, the first occurrence of every pending
// placeholder. Positions are found in the original bytes, so an inserted
// value never becomes the target of a later replacement.
std::string completed(std::string_view line, std::vector<Placeholder>& placeholders) {
    struct Hit {
        std::size_t at;
        Placeholder* placeholder;
    };
    std::vector<Hit> hits;
    for (Placeholder& p : placeholders) {
        if (!p.pending) continue;
        std::size_t at = line.find(p.text);
        if (at == std::string_view::npos) continue;
        bool overlaps = false;
        for (const Hit& h : hits)
            overlaps |= at < h.at + h.placeholder->text.size() && h.at < at + p.text.size();
        if (!overlaps) hits.push_back({at, &p});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    std::string out;
    std::size_t from = 0;
    for (const Hit& h : hits) {
        out.append(line.substr(from, h.at - from));
        out.append(h.placeholder->replacement);
        from = h.at + h.placeholder->text.size();
        h.placeholder->pending = false;
    }
    out.append(line.substr(from));
    return out;
}

} // namespace

bool JobSetupPass::gatherLine(std::string& text) {
    text = lineText(*line_);
    return c().printableData->gatherRestOfLine(text, kCapturedLineLimit);
}

bool JobSetupPass::dropBlock(bool& dropFlag, std::string_view feature) {
    if (!dropFlag || !contains(*line_, feature)) return false;
    next();
    if (line_) next();
    dropFlag = false;
    return true;
}

// H: the job storage block gets the hold key and the box number. The block
// ends at its "%%EndFeature" line (dropped) and never runs past "%%EndSetup".
bool JobSetupPass::holdRule() {
    if (!holdPending || !beginsFeature(*line_, "*ZRCollate")) return false;
    holdPending = false;

    const std::string& accessCode = options().value(key::accessCode);
    const std::string& boxPassword = options().value(key::boxPassword);
    const std::string& holdKey = !accessCode.empty() ? accessCode : boxPassword;
    std::vector<Placeholder> placeholders;
    if (!holdKey.empty()) {
        placeholders.push_back({"/HoldType 0", "/HoldType 1", true});
        placeholders.push_back(
            {"/HoldKey (7391)",
             "/HoldKey (" + postScriptStringBody(unescapeOptionValue(holdKey)) + ")", true});
        placeholders.push_back({"pop pop pop", "put", true});
    }
    const std::string& boxValue = options().value(key::boxNumber);
    int32_t box = integerReading(boxValue);
    if (!boxValue.empty() && !isSaturated(box)) {
        char destination[32];
        std::snprintf(destination, sizeof destination, "/Destination [%04d]", box);
        placeholders.push_back({"/Destination [0000]", destination, true});
    }

    for (; line_ && !contains(*line_, "%%EndFeature") && !hasPrefix(*line_, "%%EndSetup"); next()) {
        write(completed(lineText(*line_), placeholders));
        c().printableData->keepRestOfLine();
    }
    if (line_ && contains(*line_, "%%EndFeature")) next();
    return true;
}

// I: the input-slot selection is captured to select the body media again
// after a cover sheet. Its lines are written as they are, long ones whole.
bool JobSetupPass::inputSlotRule() {
    if (!slotPending || !contains(*line_, "%%BeginFeature: *InputSlot")) return false;
    slotPending = false;
    writeLine(*line_);
    next();
    bool whole = true;
    if (line_) {
        // A long line is written and gathered now; the line after it is current.
        const bool firstCut = lineIsCut();
        if (firstCut) writeLine(*line_);
        std::string first;
        whole = gatherLine(first);
        c().texts.inputTrayStr = first;
        if (first.size() > 2 && !hasText(first, "<<")) {
            if (!firstCut) writeLine(*line_);
            next();
            const bool secondCut = line_ && lineIsCut();
            if (secondCut) writeLine(*line_);
            std::string second;
            whole &= line_ && gatherLine(second);
            if (line_ && hasText(second, "<<"))
                c().texts.inputTrayStr += second;
            else
                c().texts.inputTrayStr.clear();
            if (secondCut) next();
        } else if (firstCut) {
            next();
        }
    }
    // Part of a selection would be broken code: none is captured.
    if (!whole) c().texts.inputTrayStr.clear();
    c().texts.cvmediaStr =
        selectionPrefix(c().features.unspecifiedFlag) + c().texts.inputTrayStr + "\n";
    return true;
}

// X: the duplex block is rewritten from the job's duplex mode. A later duplex
// block of the setup (the document's own, after the queue's) is left as it is,
// but the printer ends up in its mode, so the job's sheets are laid out for it.
bool JobSetupPass::duplexRule() {
    if (!contains(*line_, "%%BeginFeature: *Duplex")) return false;
    if (!duplexPending) {
        // A choice it does not know leaves the mode as it was.
        const int32_t later = beginsFeature(*line_, "*Duplex")
                                  ? duplexNumberOfChoice(blockChoice(*line_))
                                  : duplexMode::unknown;
        if (later != duplexMode::unknown) {
            c().layout.duplexNum = later;
            c().layout.duplexFlag = printsTwoSided(later);
        }
        return false;
    }
    duplexPending = false;
    // Options that name no duplex mode leave the queue's own: the choice pstops
    // marked from the PPD's default (a queue set up to print two-sided).
    if (c().layout.duplexNum == duplexMode::unknown)
        c().layout.duplexNum = duplexNumberOfChoice(blockChoice(*line_));
    c().layout.duplexFlag = printsTwoSided(c().layout.duplexNum);
    switch (c().layout.duplexNum) {
    case duplexMode::longEdge:
        write("%%BeginFeature: *Duplex DuplexNoTumble\n"
              "statusdict begin true setduplexmode false settumble end\n");
        break;
    case duplexMode::shortEdge:
        write("%%BeginFeature: *Duplex DuplexTumble\n"
              "statusdict begin true setduplexmode true settumble end\n");
        break;
    default:
        write("%%BeginFeature: *Duplex None\n"
              "statusdict begin false setduplexmode false settumble end\n");
    }
    next();
    if (line_) next();
    return true;
}

// G: the accounting code.
bool JobSetupPass::managementRule() {
    if (!managementPending || !contains(*line_, "/setmanagementnumber")) return false;
    managementPending = false;
    write(managementLine());
    next();
    return true;
}

std::string JobSetupPass::managementLine() const {
    return "(" + postScriptStringBody(unescapeOptionValue(options().value(key::managementCode))) +
           ") statusdict /setmanagementnumber get exec\n";
}

// W: the free watermark text.
bool JobSetupPass::watermarkTextRule() {
    if (!watermarkTextPending || !contains(*line_, "/WMTEXT")) return false;
    watermarkTextPending = false;
    WatermarkTextCode code =
        watermarkTextCode(unescapeOptionValue(options().value(key::watermarkCustomText)));
    write(code.definition);
    watermarkFontReencoding = std::move(code.reencoding);
    next();
    return true;
}

// C: the cover media selection is captured (not written) for the cover texts.
bool JobSetupPass::coverRule() {
    if (!c().features.coversOn() || !coverPending ||
        !contains(*line_, "%%BeginFeature: *CoverMediaType"))
        return false;
    coverPending = false;
    next(); // L1
    if (!line_) return true;
    if ((c().features.covermodeCode & coverMode::all) == 0) {
        next();
        return true;
    }
    const std::string prefix = selectionPrefix(c().features.unspecifiedFlag);
    std::string code;
    bool brokenCapture = !gatherLine(code);
    std::string front = prefix + "%%front cover\n" + code + "\n";
    std::string back = prefix + "%%back cover\n" + code + "\n";
    if (code.size() > 2 && !hasText(code, "<<")) {
        next(); // L2
        if (line_ && contains(*line_, "} ")) writeLine(*line_);
        std::string second;
        if (line_ && gatherLine(second) && hasText(second, "<<")) {
            front += second;
            back += second;
        } else {
            brokenCapture = true;
        }
    }
    if (brokenCapture) {
        front = prefix + "%%front cover\n";
        back = prefix + "%%back cover\n";
    }
    if (line_) next();
    c().texts.frontCoverStr = guarded(front);
    c().texts.backCoverStr = guarded(back);
    // Their page ends depend on the duplex mode, which a later block may change.
    capturePageEndsPending = true;
    return true;
}

// T and P: the interleaf and inserted-sheet media selections are captured.
bool JobSetupPass::mediaCaptureRule(bool& pending, std::string_view feature, std::string& media) {
    if (!pending || !contains(*line_, feature)) return false;
    pending = false;
    next(); // L1
    const std::string prefix = selectionPrefix(c().features.unspecifiedFlag);
    std::string code;
    bool brokenCapture = line_ && !gatherLine(code);
    media = prefix + code + "\n";
    if (line_ && code.size() > 2 && !hasText(code, "<<")) {
        next(); // L2
        if (line_ && contains(*line_, "} ")) writeLine(*line_);
        std::string second;
        if (line_ && gatherLine(second) && hasText(second, "<<"))
            media += second;
        else
            brokenCapture = true;
    }
    // Part of a selection would be broken code: only the prefix is used.
    if (brokenCapture) media = prefix;
    if (line_) next();
    media = guarded(media);
    return true;
}

// M: the media type block stays; after a cover sheet no slot is selected again.
bool JobSetupPass::mediaRule() {
    if (!mediaPending || !contains(*line_, "%%BeginFeature: *MediaType")) return false;
    mediaPending = false;
    writeLine(*line_);
    next();
    if (line_ && isLong(*line_) && !contains(*line_, "<<")) {
        writeLine(*line_);
        next();
    }
    c().texts.cvmediaStr = " ";
    return true;
}

std::string selectionPrefix(bool unspecified) {
    return unspecified ? "\n<</ManualFeed false /MediaType (None) /DeferredMediaSelection true >> "
                         "setpagedevice\n"
                       : "\n<</ManualFeed false /DeferredMediaSelection true >> setpagedevice\n";
}

std::string guarded(std::string_view text) {
    return "\nmark{\n" + std::string(text) + "\n}stopped cleartomark\n";
}

} // namespace orv
