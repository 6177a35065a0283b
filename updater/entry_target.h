#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// The file that an entry of the update document names, as the full path that Windows would open.
/// Gives nothing for a name with a drive, a root or a level of only dots and spaces (other than "."), or one that
/// would not end up below folder for another reason. Throws std::range_error for a name that is not UTF-8.
[[nodiscard]] std::optional<std::filesystem::path> get_entry_target(const std::filesystem::path& folder,
                                                                    const std::string& name);
