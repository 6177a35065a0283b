#pragma once

#include <map>
#include <string>
#include <vector>

/// The key=value arguments of the command line. Filled once at start-up and only read afterwards.
extern std::map<std::wstring, std::wstring> command_line_options;

/// The process's command line as Windows splits it, program path first. Empty when it cannot be split.
std::vector<std::wstring> get_command_line_arguments();

/// Adds each argument of the form key=value to command_line_options. The first occurrence of a key wins.
void read_options(const std::vector<std::wstring>& arguments);

/// True when the option is present and its value reads as true.
bool option_is_true(const std::wstring& key);

/// The pieces of text between delimiters. A delimiter at the very end adds no empty piece.
std::vector<std::wstring> split(const std::wstring& text, const std::wstring& delimiter);

/// Reads the start of value as the number 0 or 1 and, failing that, as "true" or "false". Anything else is false.
bool to_bool(std::wstring value);
