#include "PageCopy.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace orv {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
// Bytes held back while two numbers may still turn out to name an object.
constexpr std::size_t kMaxHeldBack = PageCopy::kHeldBackLimit;

bool isWhite(int c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(int c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

bool isRegular(int c) {
    return c >= 0 && !isWhite(c) && !isDelimiter(c);
}

// An object or generation number: unsigned decimal digits within 32 bits.
bool readNumber(std::string_view token, int64_t& value) {
    if (token.empty() || token.size() > 10) return false;
    value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= INT32_MAX;
}

// Buffered reads of [from, to) of a file at its own position, watching for the
// copy's end marker in every byte that passes.
class RangeReader {
  public:
    RangeReader(ByteStream& file, int64_t from, int64_t to)
        : file_(file), at_(from), end_(to), block_(new char[kReadBlock]) {}

    int get() {
        if (used_ == size_ && !refill()) return -1;
        const int c = static_cast<unsigned char>(block_[used_++]);
        watch(c);
        return c;
    }
    int peek() {
        if (used_ == size_ && !refill()) return -1;
        return static_cast<unsigned char>(block_[used_]);
    }
    // Up to `wanted` bytes in one piece (at least 1 unless at the end).
    std::string_view take(std::size_t wanted) {
        if (used_ == size_ && !refill()) return {};
        std::size_t n = std::min(wanted, size_ - used_);
        std::string_view bytes(block_.get() + used_, n);
        used_ += n;
        for (char c : bytes)
            watch(static_cast<unsigned char>(c));
        return bytes;
    }
    bool markerSeen() const { return markerSeen_; }

  private:
    bool refill() {
        if (at_ >= end_) return false;
        std::size_t want = static_cast<std::size_t>(std::min<int64_t>(kReadBlock, end_ - at_));
        size_ = file_.readAt(at_, block_.get(), want);
        used_ = 0;
        if (size_ == 0) {
            at_ = end_;
            return false;
        }
        at_ += static_cast<int64_t>(size_);
        return true;
    }
    void watch(int c) {
        const std::string_view marker = PageCopy::kEndMarker;
        if (c == static_cast<unsigned char>(marker[matched_]))
            ++matched_;
        else
            matched_ = c == static_cast<unsigned char>(marker[0]) ? 1 : 0;
        if (matched_ == marker.size()) {
            markerSeen_ = true;
            matched_ = 0;
        }
    }

    ByteStream& file_;
    int64_t at_, end_;
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0, used_ = 0;
    std::size_t matched_ = 0;
    bool markerSeen_ = false;
};

// Walks a page's bytes as PostScript tokens, finding the objects it defines
// ("n g obj") and, when given the numbers to change, writing the bytes with
// those numbers renumbered in definitions and references ("n g R").
class PageWalker {
  public:
    using Sink = std::function<void(std::string_view)>;

    PageWalker(ByteStream& file, int64_t from, int64_t to,
               const std::unordered_set<int64_t>* renumber, const Sink* sink)
        : in_(file, from, to), renumber_(renumber), sink_(sink) {}

    std::unordered_set<int64_t> defined;
    std::string failure;

    void run() {
        for (int c = in_.get(); c >= 0 && failure.empty(); c = in_.get()) {
            if (isWhite(c)) {
                hold(c);
                releaseIfLarge();
            } else if (c == '%') {
                comment(c);
            } else if (c == '(') {
                hold(c);
                string();
                otherToken();
            } else if (c == '<') {
                hold(c);
                if (in_.peek() == '<') {
                    hold(in_.get());
                } else if (in_.peek() == '~') {
                    base85();
                } else {
                    until('>');
                }
                otherToken();
            } else if (c == '>') {
                hold(c);
                if (in_.peek() == '>') hold(in_.get());
                otherToken();
            } else if (c == '[' || c == ']' || c == '{' || c == '}' || c == ')') {
                hold(c);
                otherToken();
            } else if (c == '/') {
                hold(c);
                if (in_.peek() == '/') hold(in_.get());
                std::string name = regularRest();
                nameToken(name);
            } else {
                const std::size_t at = held_.size();
                hold(c);
                std::string token(1, static_cast<char>(c));
                token += regularRest();
                regularToken(token, at);
            }
        }
        if (failure.empty() && in_.markerSeen())
            failure = "the page holds the end marker of the copy";
        release();
    }

  private:
    struct Number {
        int64_t value;
        std::size_t at;     // in held_
        std::size_t length; // digits
        uint64_t serial;
    };

    // Bytes are counted as read, not as renumbered, so that the scan and the
    // copy let go of the same bytes at the same points and agree on every object.
    void hold(int c) {
        held_.push_back(static_cast<char>(c));
        ++heldRead_;
    }

    // Writes everything held back; the numbers seen can no longer change.
    // Every kind of token lets go in bounded pieces, so that memory does not
    // follow a long token (a comment line, a run of blanks, a long word).
    void release() {
        numbers_ = 0;
        if (sink_ && !held_.empty()) (*sink_)(held_);
        held_.clear();
        heldRead_ = 0;
    }
    void releaseIfLarge() {
        if (numbers_ == 0 ? heldRead_ >= kReadBlock : heldRead_ >= kMaxHeldBack) release();
    }

    std::string regularRest() {
        std::string token;
        while (isRegular(in_.peek())) {
            int c = in_.get();
            hold(c);
            token.push_back(static_cast<char>(c));
            if (token.size() > 64) { // no number or keyword is this long
                while (isRegular(in_.peek())) {
                    hold(in_.get());
                    releaseIfLarge();
                }
                token.clear();
                break;
            }
        }
        return token;
    }

    void comment(int c) {
        hold(c);
        for (int d = in_.peek(); d >= 0 && d != '\n' && d != '\r'; d = in_.peek()) {
            hold(in_.get());
            releaseIfLarge();
        }
    }

    void string() {
        int depth = 1;
        for (int c = in_.get(); c >= 0; c = in_.get()) {
            hold(c);
            if (c == '\\') {
                int d = in_.get();
                if (d < 0) break;
                hold(d);
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                break;
            }
            if (heldRead_ >= kMaxHeldBack) release();
        }
    }

    void until(int last) {
        for (int c = in_.get(); c >= 0; c = in_.get()) {
            hold(c);
            if (c == last) break;
            if (heldRead_ >= kMaxHeldBack) release();
        }
    }

    void base85() {
        hold(in_.get()); // '~'
        for (int c = in_.get(); c >= 0; c = in_.get()) {
            hold(c);
            if (c == '~' && in_.peek() == '>') {
                hold(in_.get());
                break;
            }
            if (heldRead_ >= kMaxHeldBack) release();
        }
    }

    void otherToken() {
        ++serial_;
        numbers_ = 0;
        releaseIfLarge();
    }

    void nameToken(const std::string& name) {
        otherToken();
        if (name == "Length") lengthSerial_ = serial_ + 1;
    }

    void regularToken(const std::string& token, std::size_t at) {
        ++serial_;
        int64_t value = 0;
        if (readNumber(token, value)) {
            if (numbers_ == 2) numbers[0] = numbers[1];
            numbers[numbers_ == 2 ? 1 : numbers_++] = {value, at, token.size(), serial_};
            if (serial_ == lengthSerial_) streamLength_ = value;
            if (heldRead_ >= kMaxHeldBack) release();
            return;
        }
        if (numbers_ == 2 && (token == "obj" || token == "R")) object(token == "obj");
        numbers_ = 0;
        if (token == "endobj") inObject_ = false;
        if (token == "stream" && inObject_) streamData();
        releaseIfLarge();
    }

    // "n g obj" or "n g R", with n and g the two numbers just seen.
    void object(bool definition) {
        const Number& n = numbers[0];
        if (definition) {
            if (n.value + PageCopy::kRenumbering > INT32_MAX) {
                failure = "object numbers beyond the renumbering range";
                return;
            }
            if (!renumber_) {
                defined.insert(n.value);
                if (defined.size() > PageCopy::kMaxObjects) {
                    failure = "too many objects";
                    return;
                }
            }
            inObject_ = true;
            streamLength_ = -1;
            lengthSerial_ = 0;
        } else if (n.serial == lengthSerial_) {
            streamLength_ = -1; // "/Length 6 0 R": not known here
        }
        if (renumber_ && renumber_->count(n.value))
            held_.replace(n.at, n.length, std::to_string(n.value + PageCopy::kRenumbering));
    }

    // The data after "stream" and its line end: exactly /Length bytes.
    void streamData() {
        int c = in_.peek();
        if (c == '\r') {
            hold(in_.get());
            if (in_.peek() == '\n') hold(in_.get());
        } else if (c == '\n') {
            hold(in_.get());
        }
        if (streamLength_ < 0) {
            failure = "a stream of unknown length";
            return;
        }
        release();
        for (int64_t left = streamLength_; left > 0;) {
            std::string_view bytes = in_.take(static_cast<std::size_t>(
                std::min<int64_t>(left, static_cast<int64_t>(kReadBlock))));
            if (bytes.empty()) {
                failure = "a stream shorter than its length";
                return;
            }
            if (sink_) (*sink_)(bytes);
            left -= static_cast<int64_t>(bytes.size());
        }
        streamLength_ = -1;
    }

    RangeReader in_;
    const std::unordered_set<int64_t>* renumber_;
    const Sink* sink_;
    std::string held_;
    std::size_t heldRead_ = 0;
    Number numbers[2] = {};
    int numbers_ = 0;
    uint64_t serial_ = 0;
    uint64_t lengthSerial_ = 0;
    int64_t streamLength_ = -1;
    bool inObject_ = false;
};

} // namespace

PageCopy::PageCopy(ByteStream& file, int64_t from, int64_t to) : file_(file), from_(from), to_(to) {
    // Most pages never say "obj": they define no objects and are copied as
    // they are, at the speed of a plain copy.
    bool mayDefine = false, marker = false;
    forEachBlock([&](std::string_view text) {
        mayDefine = mayDefine || text.find("obj") != std::string_view::npos;
        marker = marker || text.find(kEndMarker) != std::string_view::npos;
    });
    if (marker) {
        reason_ = "the page holds the end marker of the copy";
        return;
    }
    verbatim_ = !mayDefine;
    if (verbatim_) return;
    PageWalker scan(file_, from_, to_, nullptr, nullptr);
    scan.run();
    defined_ = std::move(scan.defined);
    reason_ = std::move(scan.failure);
}

// Calls `use` on the range in blocks, each led by the last bytes of the block
// before, so that a text split by a block border is found whole.
void PageCopy::forEachBlock(const std::function<void(std::string_view)>& use) const {
    const std::size_t overlap = kEndMarker.size();
    std::unique_ptr<char[]> block(new char[overlap + kReadBlock]);
    std::size_t kept = 0;
    for (int64_t at = from_; at < to_;) {
        std::size_t want = static_cast<std::size_t>(std::min<int64_t>(kReadBlock, to_ - at));
        std::size_t got = file_.readAt(at, block.get() + kept, want);
        if (got == 0) break;
        at += static_cast<int64_t>(got);
        const std::size_t total = kept + got;
        use(std::string_view(block.get(), total));
        kept = std::min(overlap, total);
        std::memmove(block.get(), block.get() + total - kept, kept);
    }
}

void PageCopy::write(const std::function<void(std::string_view)>& sink) const {
    if (!verbatim_) {
        PageWalker copy(file_, from_, to_, &defined_, &sink);
        copy.run();
        return;
    }
    std::unique_ptr<char[]> block(new char[kReadBlock]);
    for (int64_t at = from_; at < to_;) {
        std::size_t want = static_cast<std::size_t>(std::min<int64_t>(kReadBlock, to_ - at));
        std::size_t got = file_.readAt(at, block.get(), want);
        if (got == 0) break;
        at += static_cast<int64_t>(got);
        sink(std::string_view(block.get(), got));
    }
}

std::string copyInterleafOpen(std::string_view selectMedia) {
    // The page runs from a sub-file of the job that ends at the marker: an
    // error inside it stops only the copy, and the rest of the copy is then
    // passed over. The stack depths let the page's leftovers be cleared.
    std::string text = "save\ncurrentpagedevice\n";
    text += selectMedia;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += "count userdict exch/OrvCopyDepth exch put\n"
            "countdictstack userdict exch/OrvCopyDicts exch put\n"
            "userdict/OrvCopyFile currentfile 0(";
    text += PageCopy::kEndMarker;
    text += ")/SubFileDecode filter put\n"
            "{userdict/OrvCopyFile get cvx stopped userdict exch/OrvCopyFailed exch put "
            "userdict/OrvCopyFile get flushfile}exec\n";
    return text;
}

std::string copyInterleafClose(std::string_view pageEnd) {
    std::string text(PageCopy::kEndMarker);
    text += "\ncount userdict/OrvCopyDepth get sub dup 0 lt{pop 0}if{pop}repeat\n"
            "countdictstack userdict/OrvCopyDicts get sub dup 0 lt{pop 0}if{end}repeat\n"
            "userdict/OrvCopyFailed get{erasepage ";
    text += pageEnd;
    text += "}if\nsetpagedevice\nrestore\n";
    return text;
}

} // namespace orv
