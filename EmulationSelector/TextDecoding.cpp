#include "TextDecoding.hpp"

#include <iconv.h>

namespace orv {

namespace {

// glibc's iconv checks the input as it converts, so UTF-8 to UTF-8 also
// rejects overlong forms, encoded surrogates and cut sequences.
std::optional<std::string> convertToUtf8(const char* fromEncoding, std::span<const uint8_t> bytes) {
    iconv_t converter = iconv_open("UTF-8", fromEncoding);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string text(bytes.size() * 2, '\0'); // UTF-16 grows by at most 3/2
    auto* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    size_t inLeft = bytes.size();
    char* out = text.data();
    size_t outLeft = text.size();
    const size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (status == static_cast<size_t>(-1)) return std::nullopt;
    text.resize(text.size() - outLeft);
    return text;
}

} // namespace

std::optional<std::string> textFromUtf8(std::span<const uint8_t> bytes) {
    return convertToUtf8("UTF-8", bytes);
}

std::optional<std::string> textFromUtf16LittleEndian(std::span<const uint8_t> bytes) {
    return convertToUtf8("UTF-16LE", bytes);
}

} // namespace orv
