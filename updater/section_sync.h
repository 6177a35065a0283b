#pragma once

#include <json11.hpp>

#include <filesystem>
#include <string>

/// Is given the full path of one file that a section does not list.
using stale_file_hook = void (*)(const std::filesystem::path&);

/// Brings folder in line with one section of the update document; does nothing when that is not an object.
/// A hook, if there is one, first gets every unlisted file below folder. Then each listed file whose MD5 differs is
/// downloaded, and replaced only by bytes with the listed MD5.
/// A failure that concerns one file is dropped. An entry without "url" or "hash" (before anything is done), a name that
/// is not UTF-8, or a folder that cannot be made or listed throws.
void sync_section(const json11::Json& section, const std::wstring& folder, stale_file_hook hook);
