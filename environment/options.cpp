#include "environment/options.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <sstream>

std::map<std::wstring, std::wstring> command_line_options;

std::vector<std::wstring> get_command_line_arguments()
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                  &LocalFree);
    if (!arguments)
        return {};
    return {arguments.get(), arguments.get() + count};
}

void read_options(const std::vector<std::wstring>& arguments)
{
    for (const auto& argument : arguments) {
        const auto pieces = split(argument, L"=");
        if (pieces.size() == 2)
            command_line_options.emplace(pieces[0], pieces[1]);
    }
}

bool option_is_true(const std::wstring& key)
{
    const auto option = command_line_options.find(key);
    return option != command_line_options.end() && to_bool(option->second);
}

std::vector<std::wstring> split(const std::wstring& text, const std::wstring& delimiter)
{
    std::vector<std::wstring> pieces;
    if (delimiter.empty())
        return pieces;

    for (size_t position = 0; position < text.size();) {
        const size_t end = std::min(text.find(delimiter, position), text.size());
        pieces.push_back(text.substr(position, end - position));
        position = end + delimiter.size();
    }
    return pieces;
}

bool to_bool(std::wstring value)
{
    std::wistringstream stream(std::move(value));
    stream.imbue(std::locale::classic());

    // A failed read may still have stored true, as it does for "10", so the result counts only after a success.
    bool result = false;
    if (stream >> result)
        return result;
    stream.clear();
    return (stream >> std::boolalpha >> result) && result;
}
