#include "updater/entry_target.h"

#include "environment/path_buffer.h"
#include "updater/utf8.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

/// ".." and the likes of "..." and ".. ", which may become ".." when their ends are trimmed.
bool may_climb(const fs::path& level)
{
    return !level.empty() && level != L"." && level.native().find_first_not_of(L". ") == std::wstring::npos;
}

} // namespace

std::optional<fs::path> get_entry_target(const fs::path& folder, const std::string& name)
{
    const fs::path relative = utf8_to_wide(name.data(), name.size());
    if (relative.has_root_path() || std::any_of(relative.begin(), relative.end(), may_climb))
        return std::nullopt;

    // Windows reads more into a name than the standard library does: it ends it at a null character, drops final
    // dots and spaces, and takes "NUL" or "COM1" for a device in any folder.
    if (name.find('\0') != std::string::npos)
        return std::nullopt;
    const std::wstring inside = get_full_path((folder / L"").c_str());
    const std::wstring target = get_full_path((folder / relative).c_str());
    if (target.size() <= inside.size() || !target.starts_with(inside))
        return std::nullopt;
    return fs::path(target);
}
