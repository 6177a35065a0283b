#pragma once

#include <windows.h>

#include <string>

/// The library's own module, kept when it is loaded.
extern HINSTANCE moduleHandle;

/// The UTF-8 path of the glyph atlas beside the library. Throws std::range_error for a path that is not valid UTF-16.
std::string GetAtlasPath();
