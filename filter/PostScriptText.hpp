#pragma once

#include <string>
#include <string_view>

namespace orv {

// Safe forms for values that come from the job options or the spooler and go
// into the printer's job language or into PostScript. Plain ASCII letters,
// digits and spaces come out unchanged by all of them.

// A value between double quotes in an "@PJL" line: a double quote becomes an
// apostrophe and every control byte (below 0x20, and 0x7F) a space, so the
// value can neither end its quotes nor its line (an ESC could start a new
// job-language command).
std::string pjlQuotedValue(std::string_view value);

// The value of a DSC comment line: control bytes become spaces, so the value
// cannot add lines to the PostScript.
std::string dscCommentValue(std::string_view value);

// The body of a PostScript string literal (without its parentheses): a
// backslash and both parentheses get a backslash before them, other control
// bytes are written as \ddd octal escapes. An unbalanced parenthesis can then
// not end the string and run the rest as code.
std::string postScriptStringBody(std::string_view value);
// The same with every byte above 0x7F as an octal escape too: for text in an
// 8-bit encoding of the job's own, which keeps the job 7-bit.
std::string postScriptStringBody7Bit(std::string_view value);

// An option value without its option-list escapes: a backslash stands for the
// character after it; a backslash at the very end is dropped.
std::string unescapeOptionValue(std::string_view value);
// A plain value in the option list's form: backslashes and spaces escaped, so
// that unescapeOptionValue gives it back.
std::string escapedOptionValue(std::string_view value);

} // namespace orv
