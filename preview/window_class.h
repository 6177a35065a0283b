#pragma once

/// The class of every display's window. Its creation parameter is the display, to whose parent it forwards its input.
constexpr wchar_t displayWindowClass[] = L"Win32DisplayClass";

/// Registers the class, for the life of the process, unless that was done before. Throws std::system_error.
void EnsureWindowClass();
