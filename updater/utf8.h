#pragma once

#include <string>
#include <string_view>

/// The UTF-16 form of n bytes of text, or of all up to its null byte when n is std::string::npos.
/// Throws std::range_error for text that is not UTF-8.
std::wstring utf8_to_wide(const char* text, size_t n);

/// Throws std::system_error for text with an unpaired surrogate.
std::string wide_to_utf8(std::wstring_view text);
