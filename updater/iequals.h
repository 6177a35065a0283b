#pragma once

#include <algorithm>
#include <cctype>
#include <string>

/// Equal but for the case of ASCII letters.
inline bool iequals(const std::string& left, const std::string& right)
{
    return std::ranges::equal(left, right,
                              [](unsigned char a, unsigned char b) { return std::toupper(a) == std::toupper(b); });
}
