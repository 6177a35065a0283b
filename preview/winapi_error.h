#pragma once

#include <windows.h>

#include <string>
#include <system_error>

/// A std::system_error whose what() is exactly the given text; the standard's would add the system's message again.
class WinApiError : public std::system_error {
public:
    WinApiError(DWORD code, const std::string& wholeText)
        : std::system_error(static_cast<int>(code), std::system_category()), text(wholeText)
    {
    }

    const char* what() const noexcept override { return text.what(); }

private:
    std::runtime_error text; // a string that can be copied without throwing
};

/// "Unexpected WinAPI error: " and the system's description of code.
std::string WinApiErrorText(DWORD code);

[[noreturn]] void ThrowWinApiError(DWORD code);
