#include "updater/download_item.h"

#include <stdexcept>

download_item::~download_item()
{
    if (event)
        CloseHandle(event);
}

std::shared_ptr<download_item> make_download_item()
{
    return std::make_shared<download_item>();
}

void on_download_progress(int total, int received, void* user)
{
    if (total == received)
        SetEvent(*static_cast<HANDLE*>(user));
}

void wait_for_completion(const download_item& item)
{
    // The callback has not set it for an empty body, or for one whose length was not announced.
    SetEvent(item.event);
    if (WaitForSingleObject(item.event, INFINITE) != WAIT_OBJECT_0)
        throw std::runtime_error("wait download completed error");
}
