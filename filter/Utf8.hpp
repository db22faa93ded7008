#pragma once

#include "Utf8Text.hpp"

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
using orv::isValidUtf8;
