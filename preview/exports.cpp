#include "preview/scenara.h"

#include "preview/atlas_path.h"
#include "preview/display.h"
#include "preview/window_class.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

/// A name maps to null while its display is being made. Never destroyed: a display that is left at unload could not
/// wait for its thread under the loader's lock.
auto& displayRegistry = *new std::map<std::string, std::shared_ptr<Scenara>, std::less<>>;

std::map<int32_t, HCURSOR> handleCursors;

/// The caller shares ownership, because while it waits for the display's window the host may handle forwarded input,
/// and destroy the display from there.
std::shared_ptr<Scenara> FindDisplay(const char* name) noexcept
{
    if (!name)
        return nullptr;
    const auto entry = displayRegistry.find(std::string_view(name));
    return entry != displayRegistry.end() ? entry->second : nullptr;
}

void LoadHandleCursors()
{
    handleCursors = {
        {HandleNone, LoadCursorW(nullptr, IDC_ARROW)},
        {HandleTop | HandleLeft, LoadCursorW(nullptr, IDC_SIZENWSE)},
        {HandleTop, LoadCursorW(nullptr, IDC_SIZENS)},
        {HandleTop | HandleRight, LoadCursorW(nullptr, IDC_SIZENESW)},
        {HandleLeft, LoadCursorW(nullptr, IDC_SIZEWE)},
        {HandleRight, LoadCursorW(nullptr, IDC_SIZEWE)},
        {HandleBottom | HandleLeft, LoadCursorW(nullptr, IDC_SIZENESW)},
        {HandleBottom, LoadCursorW(nullptr, IDC_SIZENS)},
        {HandleBottom | HandleRight, LoadCursorW(nullptr, IDC_SIZENWSE)},
    };
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        moduleHandle = instance;
        LoadHandleCursors();
    } else if (reason == DLL_PROCESS_DETACH && !reserved) { // unloaded from a process that goes on
        ReleaseWindowClass();
    }
    return TRUE;
}

bool create(HWND parent, const char* name, int32_t x, int32_t y, uint32_t cx, uint32_t cy, obs_source_t* source)
{
    if (!parent || !name)
        return false;

    // The name is taken first: input handled meanwhile cannot claim it, and nothing can fail once the display has
    // taken over the source.
    const auto [entry, isNew] = displayRegistry.try_emplace(name);
    if (!isNew)
        return false;
    try {
        entry->second = std::make_shared<Scenara>(parent, x, y, cx, cy, source);
    } catch (...) {
        displayRegistry.erase(entry);
        throw;
    }
    return true;
}

void destory(const char* name) noexcept
{
    // The display outlives its entry, so that input handled during its destruction no longer finds it.
    if (const auto display = FindDisplay(name))
        displayRegistry.erase(displayRegistry.find(std::string_view(name)));
}

void get_preview_offset(const char* name, int32_t* x, int32_t* y) noexcept
{
    if (const auto display = FindDisplay(name); display && x && y) {
        const Point offset = display->GetPreviewOffset();
        *x = offset.x;
        *y = offset.y;
    }
}

void get_preview_size(const char* name, uint32_t* cx, uint32_t* cy) noexcept
{
    if (const auto display = FindDisplay(name); display && cx && cy) {
        const Size size = display->GetPreviewSize();
        *cx = size.cx;
        *cy = size.cy;
    }
}

int32_t get_x_lparam(LPARAM lParam) noexcept
{
    return static_cast<int16_t>(LOWORD(lParam));
}

int32_t get_y_lparam(LPARAM lParam) noexcept
{
    return static_cast<int16_t>(HIWORD(lParam));
}

void set_cursor(const char* name, int32_t cursorId) noexcept
{
    const auto cursor = handleCursors.find(cursorId);
    if (cursor == handleCursors.end() || !cursor->second)
        return;
    if (const auto display = FindDisplay(name); display && display->ChildWindow())
        SetClassLongPtrW(display->ChildWindow(), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor->second));
}

void set_postion(const char* name, int32_t x, int32_t y) noexcept
{
    if (const auto display = FindDisplay(name))
        display->SetPosition(x, y);
}

void set_sceneitem_hoverd(const char* name, obs_sceneitem_t* item) noexcept
{
    if (const auto display = FindDisplay(name))
        display->SetHoveredItem(item);
}

void set_size(const char* name, uint32_t cx, uint32_t cy) noexcept
{
    if (const auto display = FindDisplay(name))
        display->SetSize(cx, cy);
}
