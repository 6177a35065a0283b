#include "updater/update_pass.h"

#include "environment/exe_folder.h"
#include "environment/options.h"
#include "environment/user_folders.h"
#include "updater/download_item.h"
#include "updater/folder_listing.h"
#include "updater/http.h"
#include "updater/section_sync.h"
#include "updater/settings.h"
#include "updater/signature.h"

#include <json11.hpp>

using json11::Json;

namespace {

/// Null unless the server sent JSON with a good signature.
Json fetch_document()
{
    const std::string base_url = option_is_true(L"debug") ? test_update_url : production_update_url;
    const auto item = make_download_item();
    std::string body;
    std::string signature;
    if (!http_get_string(base_url + "/static/host.json", &body, on_download_progress, &item->event, &signature))
        return {};
    wait_for_completion(*item);
    if (!verify_signature(body, signature, update_public_key))
        return {};

    std::string error;
    return Json::parse(body, error, json11::JsonParse::STANDARD);
}

void sync_x64_section(const Json& component, const std::wstring& folder)
{
    if (component.is_object())
        sync_section(component.object_items().at("x64"), folder, nullptr);
}

} // namespace

void update_components()
{
    const Json document = fetch_document();
    if (!document.is_object())
        return;

    // Each member is looked up in its turn, so that a missing one costs only the sections from there on.
    const auto& members = document.object_items();
    sync_section(members.at("manifest"), exe_folder, nullptr);
    if (const Json& obs = members.at("obs"); obs.is_object()) {
        sync_x64_section(obs.object_items().at("wrapper"), get_obs_program_folder());
        sync_x64_section(obs.object_items().at("plugins"), get_obs_plugin_folder());
    }
    sync_section(members.at("deps"), get_third_folder(), remove_stale_file);
}
