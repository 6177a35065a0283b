#include "updater/section_sync.h"

#include "environment/folders.h"
#include "environment/user_folders.h"
#include "updater/download_item.h"
#include "updater/entry_target.h"
#include "updater/folder_listing.h"
#include "updater/http.h"
#include "updater/iequals.h"
#include "updater/md5.h"
#include "updater/utf8.h"

#include <windows.h>

#include <shlwapi.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

struct file_item {
    std::string url;
    std::string hash;
};

using section_map = std::map<std::string, std::shared_ptr<file_item>>;

/// Orders paths so that two are equivalent when Windows takes them for the same.
struct ignoring_case {
    bool operator()(const fs::path& left, const fs::path& right) const
    {
        return CompareStringOrdinal(left.c_str(), -1, right.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    }
};

std::shared_ptr<file_item> make_file_item()
{
    return std::make_shared<file_item>();
}

section_map read_section(const json11::Json& section)
{
    section_map items;
    for (const auto& [name, entry] : section.object_items()) {
        if (!entry.is_object())
            continue;
        auto item = make_file_item();
        item->url = entry.object_items().at("url").string_value();
        item->hash = entry.object_items().at("hash").string_value();
        items.emplace(name, std::move(item));
    }
    return items;
}

bool file_exists(const std::wstring& path)
{
    return PathFileExistsW(path.c_str()) != FALSE;
}

bool has_hash(const fs::path& file, const std::string& hash)
{
    const std::string digest = md5_of_file(file.c_str());
    return !digest.empty() && iequals(digest, hash);
}

std::set<fs::path, ignoring_case> listed_targets(const section_map& items, const fs::path& folder)
{
    std::set<fs::path, ignoring_case> targets;
    for (const auto& [name, item] : items) {
        try {
            if (const auto target = get_entry_target(folder, name))
                targets.insert(*target);
        } catch (const std::range_error&) {
            // No file can have this name. It ends the pass when its turn to be downloaded comes.
        }
    }
    return targets;
}

void pass_stale_files(const section_map& items, const fs::path& folder, stale_file_hook hook)
{
    std::vector<std::string> listing;
    list_files(folder, listing);

    const auto targets = listed_targets(items, folder);
    for (const auto& name : listing) {
        try {
            // Without the white space at its end, a file's name may have become "..", or that of a link to a folder.
            const auto target = get_entry_target(folder, name);
            if (target && !targets.contains(*target) && !is_folder(*target))
                hook(folder / utf8_to_wide(name.c_str(), std::string::npos));
        } catch (const std::exception&) {
            // The file stays, and the next start tries again.
        }
    }
}

void replace_with_download(const fs::path& target, const file_item& item)
{
    const auto download = make_download_item();
    const fs::path temporary = get_temp_file_name();
    try {
        if (!http_download_file(item.url, temporary, on_download_progress, &download->event))
            return;
        wait_for_completion(*download);
        if (!has_hash(temporary, item.hash)) {
            fs::remove(temporary);
            return;
        }
        ensure_folder(target.parent_path());
        fs::rename(temporary, target);
    } catch (const std::exception&) {
        // The target stays as it was, and the next start tries again.
    }
}

} // namespace

void sync_section(const json11::Json& section, const std::wstring& folder, stale_file_hook hook)
{
    if (!section.is_object())
        return;

    const section_map items = read_section(section);
    ensure_folder(folder);
    if (hook)
        pass_stale_files(items, folder, hook);

    for (const auto& [name, item] : items) {
        const auto target = get_entry_target(folder, name);
        if (target && !(file_exists(*target) && has_hash(*target, item->hash)))
            replace_with_download(*target, *item);
    }
}
