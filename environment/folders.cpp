#include "environment/folders.h"

#include "environment/exe_folder.h"

namespace fs = std::filesystem;

namespace {

DWORD create_level(const fs::path& folder)
{
    const DWORD error = CreateDirectoryW(folder.c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
    return is_folder(folder) ? ERROR_SUCCESS : error;
}

} // namespace

bool is_folder(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

DWORD try_ensure_folder(const fs::path& folder)
{
    if (is_folder(folder))
        return ERROR_SUCCESS;

    // Going up only while Windows misses the parent stops below the root, whatever its form.
    const DWORD error = create_level(folder);
    const std::wstring parent = get_parent_folder(folder.c_str());
    if (error != ERROR_PATH_NOT_FOUND || parent.empty() || parent == folder.native())
        return error;
    const DWORD parent_error = try_ensure_folder(parent);
    return parent_error == ERROR_SUCCESS ? create_level(folder) : parent_error;
}

void ensure_folder(const fs::path& folder)
{
    if (const DWORD error = try_ensure_folder(folder); error != ERROR_SUCCESS) {
        // The portable form where there is one: Windows' own text is in the user's code page, and the log is UTF-8.
        const auto reason = std::system_category().default_error_condition(static_cast<int>(error));
        throw fs::filesystem_error("create_directories", folder, {reason.value(), reason.category()});
    }
}
