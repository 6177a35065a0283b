#pragma once

#include <filesystem>
#include <optional>

/// The folders that the product's installer provides, each where it was found.
struct runtime_folders {
    std::filesystem::path dotnet;
    std::filesystem::path cef;
    std::filesystem::path ucrt;
    std::filesystem::path msvc14;
};

/// Looks for each folder in Common\x64 under the user's programs folder, then under the parent of exe_folder.
/// Gives nothing when one of them is in neither place.
[[nodiscard]] std::optional<runtime_folders> find_runtime_folders();
