#pragma once

// The real libobs and real windows, for the preview's tests and its benchmark.

#include "preview/obs_owners.h"

#include <windows.h>

#include <functional>
#include <vector>

constexpr const char* openGlModule = "libobs-opengl";
constexpr const char* direct3DModule = "libobs-d3d11";

/// libobs with a canvas of 1920 by 1080, the sample's "color_block", a transition "cut" and a source "silence" that
/// has a size but no video. Expects libobs's folder to be the current one.
class ObsSession {
public:
    explicit ObsSession(const char* graphicsModule = openGlModule);
    ObsSession(const ObsSession&) = delete;
    ObsSession& operator=(const ObsSession&) = delete;
    ~ObsSession();
};

SourceRef MakeBlock(uint32_t width, uint32_t height, uint32_t color = 0xFF0000FF);
SourceRef MakeSource(const char* id);

/// The scene keeps source and the item alive.
obs_sceneitem_t* AddItem(const SourceRef& scene, const SourceRef& source, float x, float y);

/// Handles this thread's messages until condition holds. False when it has not within the deadline.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& condition);

/// Returns when every display has shown a frame that was begun after the call.
void WaitForNewFrame();

/// The display windows directly inside parent that belong to this process, topmost first.
std::vector<HWND> DisplayWindows(HWND parent);

// Of this process.
int CountThreads();
int CountHandles();
