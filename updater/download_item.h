#pragma once

#include <windows.h>

#include <memory>

/// The completion signal of one transfer.
class download_item {
public:
    download_item() = default;
    download_item(const download_item&) = delete;
    download_item& operator=(const download_item&) = delete;
    ~download_item();

    /// Null when Windows could not make it. Its address is the user value for on_download_progress.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

std::shared_ptr<download_item> make_download_item();

/// A progress_callback that sets the event at user once the announced length has arrived.
void on_download_progress(int total, int received, void* user);

/// To be called after a transfer that returned true. Throws std::runtime_error when the wait fails.
void wait_for_completion(const download_item& item);
