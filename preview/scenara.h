/*
 * Scenara shows libobs's output in a child window of its host, with an editing overlay. For C and C++.
 *
 * Set-up: libobs must have video (obs_reset_video) before the first create, and every display must be gone before
 * obs_shutdown and before the library is unloaded. resources/roboto.png must lie beside the library.
 *
 * Names: a display is known by the name given to create, which is copied and compared byte for byte. With a null or
 * unknown name, or a null output pointer, a function does nothing.
 *
 * Input: each display's window runs on a thread of its own, which sends its mouse, keyboard, hot-key, capture and
 * mouse-activation messages unchanged to the parent window and waits for them to be handled. Mouse coordinates are the
 * display's client pixels (screen pixels for the wheel). The library does no hit testing and no editing. The display's
 * thread takes no further input until the handler returns, so a menu or a dialog is better opened from a posted
 * message.
 *
 * Threads: call only from the parent window's thread. Its handler of a forwarded message may call any function, and
 * may itself be run from inside create, destory, set_size and set_postion. It must not hand such a call to another
 * thread and wait for it: that call may wait for the display's thread, which is waiting for the handler.
 *
 * The spellings destory, set_postion and set_sceneitem_hoverd are those that existing hosts import.
 */
#ifndef SCENARA_H
#define SCENARA_H

#include <windows.h>

#include <stdbool.h> /* NOLINT(modernize-deprecated-headers): C includes this too */
#include <stdint.h>  /* NOLINT(modernize-deprecated-headers) */

#ifdef Scenara_EXPORTS
#define SCENARA_API __declspec(dllexport)
#else
#define SCENARA_API __declspec(dllimport)
#endif

#ifdef __cplusplus
#define SCENARA_NOEXCEPT noexcept
extern "C" {
#else
#define SCENARA_NOEXCEPT
#endif

/* libobs's obs_source_t and obs_sceneitem_t. */
struct obs_source;
struct obs_scene_item;

/* The handles of a selection box, for set_cursor. A corner is two of them together. */
enum HandlePosition {
    HandleNone = 0,
    HandleLeft = 1,
    HandleRight = 2,
    HandleTop = 4,
    HandleBottom = 8,
};

/*
 * Makes a display at (x, y) of parent's client area, cx by cy pixels, and returns when its window exists. It shows
 * source, or the main output for null. The overlay is drawn for a scene, for a transition's active scene, and with the
 * main output for the active scene of the transition on channel 0.
 *
 * Returns true when the display was made; it has then taken over one reference to source. Returns false, having done
 * nothing, when parent or name is null or the name is in use.
 *
 * A failure is thrown as a C++ exception of the compiler that built the library, and leaves nothing behind; the
 * reference to source stays the caller's.
 *   std::system_error   "Unexpected WinAPI error: ...", with the Windows error code: no window class or no window
 *   std::runtime_error  "Failed to create vertex buffer.", "couldn't load roboto font" or "unable to create display"
 *   std::range_error    "bad conversion": the library's path is not valid UTF-16
 *   std::bad_alloc
 * No other function throws.
 */
SCENARA_API bool create(HWND parent, const char* name, int32_t x, int32_t y, uint32_t cx, uint32_t cy,
                        struct obs_source* source);

/*
 * Destroys the display, releases its source and frees its name. It returns when the window and its thread are gone,
 * with two exceptions. From the handler of a message sent by another thread, such as forwarded input, the display's
 * thread ends once that handler has returned, and the library then stays loaded for good. From inside the same
 * display's set_size or set_postion, the display goes as that call returns. A name whose create has not returned yet
 * is still unknown.
 */
SCENARA_API void destory(const char* name) SCENARA_NOEXCEPT;

/*
 * The preview rectangle: the part of the display, in its client pixels, that shows the canvas. It follows set_size at
 * once, and a change of the canvas's or the source's size with the next frame. A mouse position lies on the canvas at
 * (position - offset) * canvas size / size. The width is 0 for a display too small to show anything.
 */
SCENARA_API void get_preview_offset(const char* name, int32_t* x, int32_t* y) SCENARA_NOEXCEPT;
SCENARA_API void get_preview_size(const char* name, uint32_t* cx, uint32_t* cy) SCENARA_NOEXCEPT;

/* The signed coordinates in a mouse message's lParam. */
SCENARA_API int32_t get_x_lparam(LPARAM lParam) SCENARA_NOEXCEPT;
SCENARA_API int32_t get_y_lparam(LPARAM lParam) SCENARA_NOEXCEPT;

/*
 * Chooses the resize cursor for a HandlePosition, or the arrow for HandleNone, from the next mouse move on and for all
 * displays at once. A value that is no edge or corner does nothing.
 */
SCENARA_API void set_cursor(const char* name, int32_t cursorId) SCENARA_NOEXCEPT;

/* Moves the display within its parent's client area, and raises it above its siblings. */
SCENARA_API void set_postion(const char* name, int32_t x, int32_t y) SCENARA_NOEXCEPT;

/*
 * Outlines item from the next frame on, unless it is selected or locked; null outlines none. No reference is taken: the
 * pointer is only compared with the shown scene's items.
 */
SCENARA_API void set_sceneitem_hoverd(const char* name, struct obs_scene_item* item) SCENARA_NOEXCEPT;

/* Resizes the display, and raises it above its siblings. */
SCENARA_API void set_size(const char* name, uint32_t cx, uint32_t cy) SCENARA_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
