#include "preview/winapi_error.h"

std::string WinApiErrorText(DWORD code)
{
    return "Unexpected WinAPI error: " + std::system_category().message(static_cast<int>(code));
}

void ThrowWinApiError(DWORD code)
{
    throw WinApiError(code, WinApiErrorText(code));
}
