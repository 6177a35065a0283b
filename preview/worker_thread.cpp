#include "preview/worker_thread.h"

#include "preview/winapi_error.h"
#include "preview/window_class.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

/// Lives on the sender's stack. The worker writes it until it sets done.
struct WorkerReply {
    std::unique_ptr<void, decltype(&CloseHandle)> semaphore{CreateSemaphoreW(nullptr, 0, MAXLONG, nullptr),
                                                            &CloseHandle};
    std::atomic<bool> done = false;
    bool success = false;
    DWORD errorCode = 0;
    std::string message;
    HWND window = nullptr;
};

namespace {

// A request goes in wParam and its reply in lParam.
constexpr UINT CreateChildMessage = WM_USER;
constexpr UINT DestroyChildMessage = WM_USER + 1;
constexpr UINT QuitWorkerMessage = WM_USER + 2;

struct CreateChildRequest {
    HWND parent;
    uint32_t cx;
    uint32_t cy;
};

struct DestroyChildRequest {
    HWND window;
};

void Answer(WorkerReply& reply, bool success) noexcept
{
    reply.success = success;
    if (!success) {
        reply.errorCode = GetLastError();
        try {
            reply.message = WinApiErrorText(reply.errorCode);
        } catch (const std::bad_alloc&) {
            // The code alone has to do.
        }
    }
    ReleaseSemaphore(reply.semaphore.get(), 1, nullptr);
    reply.done.store(true, std::memory_order_release);
}

void Serve(const CreateChildRequest& request, WorkerReply& reply, Scenara* display) noexcept
{
    // SetParent refuses a window whose DPI awareness is not the parent's, and a new thread has the process's default.
    SetThreadDpiAwarenessContext(GetWindowDpiAwarenessContext(request.parent));
    reply.window =
        CreateWindowExW(0, displayWindowClass, L"PavixChildWindowPreview", WS_POPUP | WS_VISIBLE, 0, 0,
                        static_cast<int>(request.cx), static_cast<int>(request.cy), nullptr, nullptr, nullptr, display);
    if (reply.window)
        SetParent(reply.window, request.parent);
    Answer(reply, reply.window != nullptr);
}

void Serve(const DestroyChildRequest& request, WorkerReply& reply) noexcept
{
    Answer(reply,
           !IsWindow(request.window) || DestroyWindow(request.window) || GetLastError() == ERROR_INVALID_WINDOW_HANDLE);
}

void WindowThreadLoop(Scenara* display) noexcept
{
    MSG message{};
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the thread's queue

    // WM_QUIT does not end the loop: the display still needs this thread to destroy its window.
    while (GetMessageW(&message, nullptr, 0, 0) != -1) {
        auto* reply = reinterpret_cast<WorkerReply*>(message.lParam);
        if (message.hwnd) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else if (message.message == CreateChildMessage) {
            Serve(*reinterpret_cast<const CreateChildRequest*>(message.wParam), *reply, display);
        } else if (message.message == DestroyChildMessage) {
            Serve(*reinterpret_cast<const DestroyChildRequest*>(message.wParam), *reply);
        } else if (message.message == QuitWorkerMessage) {
            return;
        }
    }
}

/// Waits one slice for handle, and handles what other threads have sent to this one. Posted messages stay queued.
void WaitHandlingSentMessages(HANDLE handle) noexcept
{
    constexpr DWORD sliceMs = 1;
    MsgWaitForMultipleObjects(1, &handle, FALSE, sliceMs, QS_SENDMESSAGE);
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

/// For a thread that will still be running this library's code after the host has been told it may unload it.
void KeepLibraryLoaded() noexcept
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(&WindowThreadLoop), &module);
}

} // namespace

WorkerThread::~WorkerThread()
{
    Stop();
}

void WorkerThread::Start(Scenara* display)
{
    thread = std::thread(WindowThreadLoop, display);
}

HWND WorkerThread::CreateChild(HWND parent, uint32_t cx, uint32_t cy)
{
    CreateChildRequest request{parent, cx, cy};
    WorkerReply reply;
    if (!Post(CreateChildMessage, &request, &reply))
        ThrowWinApiError(GetLastError());
    AwaitReply(reply);
    if (!reply.done)
        ThrowWinApiError(ERROR_INVALID_THREAD_ID);
    if (!reply.success)
        throw WinApiError(reply.errorCode, reply.message);
    return reply.window;
}

void WorkerThread::DestroyChild(HWND window) noexcept
{
    DestroyChildRequest request{window};
    WorkerReply reply;
    if (!MayBeWaitingForCaller() && Post(DestroyChildMessage, &request, &reply)) {
        AwaitReply(reply);
        if (reply.done && !reply.success) {
            std::fprintf(stderr, "Scenara::~Display: %s\n", reply.message.c_str());
            std::fflush(stderr);
        }
    } else if (GetWindowThreadProcessId(window, nullptr) == GetThreadId(Handle())) {
        // A thread that takes no posted message still handles a sent one, even from inside its own SendMessageW.
        // This way has no answer, so the window first loses its link to the display, in case it should survive.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        SendMessageW(window, WM_CLOSE, 0, 0);
    }
}

void WorkerThread::Stop() noexcept
{
    if (!thread.joinable())
        return;

    const bool willEnd = Post(QuitWorkerMessage, nullptr, nullptr) && !MayBeWaitingForCaller();
    while (willEnd && IsRunning())
        WaitHandlingSentMessages(Handle());

    if (IsRunning()) {
        KeepLibraryLoaded();
        thread.detach();
    } else {
        thread.join();
    }
}

HANDLE WorkerThread::Handle() noexcept
{
    return pthread_gethandle(thread.native_handle());
}

bool WorkerThread::IsRunning() noexcept
{
    return WaitForSingleObject(Handle(), 0) == WAIT_TIMEOUT;
}

/// Inside the handling of a sent message, however deep, there is no telling whether the worker is its sender.
bool WorkerThread::MayBeWaitingForCaller() const noexcept
{
    return returnedToHost && InSendMessageEx(nullptr) != ISMEX_NOSEND;
}

bool WorkerThread::Post(UINT message, void* request, WorkerReply* reply) noexcept
{
    while (!PostThreadMessageW(GetThreadId(Handle()), message, reinterpret_cast<WPARAM>(request),
                               reinterpret_cast<LPARAM>(reply))) {
        // This is how a thread that has not made its queue yet refuses; no other refusal is sure to pass.
        if (GetLastError() != ERROR_INVALID_THREAD_ID || !IsRunning())
            return false;
        Sleep(0);
    }
    return true;
}

/// Returns without reply.done only when the thread has ended.
void WorkerThread::AwaitReply(const WorkerReply& reply) noexcept
{
    WaitForSingleObject(reply.semaphore.get(), 0);
    while (!reply.done.load(std::memory_order_acquire) && IsRunning()) {
        WaitHandlingSentMessages(reply.semaphore.get());
        if (!reply.done.load(std::memory_order_acquire))
            Sleep(0);
    }
}
