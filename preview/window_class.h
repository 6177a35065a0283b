#pragma once

/// The class of every display's window. Its creation parameter is the display, to whose parent it forwards its input.
constexpr wchar_t displayWindowClass[] = L"Win32DisplayClass";

/// Registers the class, unless that was done before. Throws std::system_error.
void EnsureWindowClass();

/// For when the library is unloaded: Windows would keep the class, with its procedure in code that is gone.
void ReleaseWindowClass() noexcept;
