/*
 * Checks, with a table of PPD keywords and their IPP names, that words are split at capitals,
 * digits and punctuation, joined by hyphens and put in lower case.
 */
#include "IppKeyword.hpp"

#include <gtest/gtest.h>

namespace {

struct KeywordCase {
    const char* name;
    const char* ppd;
    const char* ipp;
};

// A run of capitals stays one word up to the capital that starts the next: CMYK gives cmyk, but
// PDFFile gives pdf-file.
const KeywordCase kCases[] = {
    {"Words", "FrontBackBothSides", "front-back-both-sides"},
    {"TrayNumber", "Tray1", "tray-1"},
    {"Number", "45", "45"},
    {"Acronym", "CMYK", "cmyk"},
    {"AcronymThenWord", "PDFFile", "pdf-file"},
    {"Boolean", "True", "true"},
    {"Punctuation", "Do.Not_Copy", "do-not-copy"},
};

class IppKeyword : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(IppKeyword, NamesThePpdKeyword) {
    EXPECT_EQ(orv::ippKeywordFor(GetParam().ppd), GetParam().ipp);
}

INSTANTIATE_TEST_SUITE_P(Keywords, IppKeyword, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
