#pragma once

#include <string>

// One synchronous plain-HTTP GET each, on a connection of its own: no redirect, no retry, no time-out.
// True means that the whole body of a response with status 200 was stored.

/// Called after each piece of the body is stored. total is the Content-Length, or 0 when there is none that fits an
/// int; received counts decoded bytes and stops at the largest int.
using progress_callback = void (*)(int total, int received, void* user);

/// Appends the body to *body, and puts the first "X-Signature" header's value, or nothing, into *signature.
[[nodiscard]] bool http_get_string(const std::string& url, std::string* body, progress_callback progress, void* user,
                                   std::string* signature);

/// Writes the body to the file at the full path given, and closes it. A file that could not be written or closed is
/// deleted; after any other failure it stays.
/// Throws, before any request, when the file's folder cannot be made or the file cannot be opened.
[[nodiscard]] bool http_download_file(const std::string& url, const std::wstring& path, progress_callback progress,
                                      void* user);
