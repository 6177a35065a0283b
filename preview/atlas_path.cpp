#include "preview/atlas_path.h"

#include <codecvt>
#include <cwchar>
#include <filesystem>
#include <locale>
#include <stdexcept>

HINSTANCE moduleHandle = nullptr;

namespace {

/// Converts n characters, or all up to the null character when n is std::wstring::npos.
std::string WideToUtf8(const wchar_t* s, size_t n)
{
    if (n == std::wstring::npos)
        n = std::wcslen(s);

    // Not thread_local: that would leave a destructor of this library's on each of the host's threads.
    std::wstring_convert<std::codecvt_utf8_utf16<wchar_t>> utf8Converter{std::string(), std::wstring()};
    std::string utf8 = utf8Converter.to_bytes(s, s + n);
    if (utf8Converter.converted() != n)
        throw std::range_error("bad conversion");
    return utf8;
}

std::filesystem::path GetModulePath()
{
    for (DWORD size = 2048;; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD length = GetModuleFileNameW(moduleHandle, buffer.data(), size);
        if (length < size)
            return buffer.substr(0, length);
    }
}

} // namespace

std::string GetAtlasPath()
{
    return WideToUtf8(GetModulePath().remove_filename().c_str(), std::wstring::npos) + "/resources/roboto.png";
}
