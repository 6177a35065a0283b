#include "updater/utf8.h"

#include <windows.h>

#include <algorithm>
#include <codecvt>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <system_error>

namespace {

/// Whether two bytes begin the encoding of U+D800 to U+DFFF, which UTF-8 leaves out.
bool begins_surrogate(unsigned char first, unsigned char second)
{
    return first == 0xED && second >= 0xA0;
}

} // namespace

std::wstring utf8_to_wide(const char* text, size_t n)
{
    if (n == 0)
        return {};
    if (n == std::string::npos)
        n = std::strlen(text);

    thread_local std::wstring_convert<std::codecvt_utf8_utf16<wchar_t>> utf8_converter;
    try {
        std::wstring wide = utf8_converter.from_bytes(text, text + n);
        // GCC's converter drops a sequence that is cut off at the end without a word, and accepts surrogates.
        if (utf8_converter.converted() == n && std::adjacent_find(text, text + n, begins_surrogate) == text + n)
            return wide;
    } catch (const std::range_error&) {
        // Reported below, in the same words.
    }
    throw std::range_error("bad conversion");
}

std::string wide_to_utf8(std::wstring_view text)
{
    if (text.empty())
        return {};

    constexpr size_t most_bytes_per_character = 3;
    std::string utf8(text.size() * most_bytes_per_character, '\0');
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    if (size == 0)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    utf8.resize(size);
    return utf8;
}
