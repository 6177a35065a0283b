#include "updater/http.h"

#include "environment/folders.h"
#include "updater/iequals.h"
#include "updater/unique_file.h"

#include <curl/curl.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr long status_ok = 200;

/// What a callback returns to end the transfer: any count but the one it was given.
constexpr size_t abort_transfer = 0;

/// The state of one transfer. It borrows its target, which is either file or body.
struct download_info {
    progress_callback progress = nullptr;
    std::vector<std::string> headers;
    FILE* file = nullptr;
    std::string* body = nullptr;
    int content_length = 0;
    int received = 0;
    void* user = nullptr;
    bool write_failed = false;
};

using easy_handle_guard = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

std::shared_ptr<download_info> make_download_info()
{
    return std::make_shared<download_info>();
}

/// The line's value without the blanks around it, when the line is a header of that name.
std::optional<std::string> header_value(const std::string& line, const std::string& name)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos || !iequals(line.substr(0, colon), name))
        return std::nullopt;
    std::string value = line.substr(colon + 1);
    value.erase(value.find_last_not_of(" \t") + 1);
    return value.erase(0, value.find_first_not_of(" \t"));
}

std::string find_signature(const std::vector<std::string>& headers)
{
    for (const auto& line : headers) {
        if (const auto value = header_value(line, "X-Signature"))
            return *value;
    }
    return {};
}

void read_content_length(const std::string& value, download_info& info)
{
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    if (end != value.c_str() && std::in_range<int>(number))
        info.content_length = static_cast<int>(number);
}

size_t on_header_line(char* data, size_t size, size_t count, void* user_data) noexcept
{
    auto& info = *static_cast<download_info*>(user_data);
    const size_t length = size * count;
    try {
        std::string line(data, length);
        if (line.ends_with('\n'))
            line.pop_back();
        if (line.ends_with('\r'))
            line.pop_back();
        if (const auto value = header_value(line, "Content-Length"))
            read_content_length(*value, info);
        info.headers.push_back(std::move(line));
        return length;
    } catch (const std::exception&) {
        return abort_transfer;
    }
}

size_t on_body_data(char* data, size_t size, size_t count, void* user_data) noexcept
{
    auto& info = *static_cast<download_info*>(user_data);
    const size_t length = size * count;
    if (length == 0)
        return 0;

    constexpr size_t largest_count = std::numeric_limits<int>::max();
    info.received = static_cast<int>(std::min(static_cast<size_t>(info.received) + length, largest_count));
    try {
        // The file stays open at Content-Length: that counts the encoded bytes, and a decoded body runs past it.
        if (info.file && (std::fwrite(data, length, 1, info.file) != 1 || std::fflush(info.file) != 0)) {
            info.write_failed = true;
            return abort_transfer;
        }
        if (info.body)
            info.body->append(data, length);
        if (info.progress)
            info.progress(info.content_length, info.received, info.user);
        return length;
    } catch (const std::exception&) {
        return abort_transfer;
    }
}

[[nodiscard]] bool http_request(const char* url, const std::shared_ptr<download_info>& info, long* status,
                                std::string* signature)
{
    const easy_handle_guard easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy)
        return false;

    curl_easy_setopt(easy.get(), CURLOPT_URL, url);
    curl_easy_setopt(easy.get(), CURLOPT_ACCEPT_ENCODING, ""); // all that libcurl can decode
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &on_body_data);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, info.get());
    curl_easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, &on_header_line);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERDATA, info.get());

    const CURLcode result = curl_easy_perform(easy.get());
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, status);
    if (result != CURLE_OK)
        return false;
    *signature = find_signature(info->headers);
    return true;
}

} // namespace

bool http_get_string(const std::string& url, std::string* body, progress_callback progress, void* user,
                     std::string* signature)
{
    signature->clear();
    const auto info = make_download_info();
    info->progress = progress;
    info->user = user;
    info->body = body;

    long status = 0;
    return http_request(url.c_str(), info, &status, signature) && status == status_ok;
}

bool http_download_file(const std::string& url, const std::wstring& path, progress_callback progress, void* user)
{
    const auto info = make_download_info();
    info->progress = progress;
    info->user = user;

    ensure_folder(path.substr(0, path.rfind(L'\\')));
    if (_wfopen_s(&info->file, path.c_str(), L"wb") != 0)
        throw std::runtime_error("can not open file");
    unique_file file(info->file);

    long status = 0;
    std::string signature;
    const bool transferred = http_request(url.c_str(), info, &status, &signature);
    if (std::fclose(file.release()) != 0 || info->write_failed) {
        // The disk may be full, and what was written would keep it so.
        DeleteFileW(path.c_str());
        return false;
    }
    return transferred && status == status_ok;
}
