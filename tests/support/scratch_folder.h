#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// An empty folder for the length of one test.
class scratch_folder {
public:
    scratch_folder()
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    ~scratch_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::filesystem::path write(const std::wstring& name, const std::string& content = {}) const
    {
        auto file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    std::string read(const std::wstring& name) const
    {
        return (std::ostringstream() << std::ifstream(path / name, std::ios::binary).rdbuf()).str();
    }

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (L"scratch-" + std::to_wstring(GetCurrentProcessId()));
};
