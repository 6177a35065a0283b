#pragma once

#include <windows.h>

#include <cstdint>
#include <thread>

class Scenara;
struct WorkerReply;

/// The thread that creates, serves and destroys one display's window.
///
/// That thread sends input to the host's window and waits for it to be handled. So every wait in here handles the
/// messages sent to the calling thread, and none is made from inside the handling of a sent message, where the worker
/// may be the sender.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread();

    /// The display is only passed on to the window.
    void Start(Scenara* display);

    /// Throws std::system_error when the window cannot be made.
    [[nodiscard]] HWND CreateChild(HWND parent, uint32_t cx, uint32_t cy);

    /// Says that the call which started the thread is about to return. Until then, no handler further up the caller's
    /// stack can be one that the thread waits for.
    void ReturnToHost() { returnedToHost = true; }

    /// The window may be null or already gone. A failure is written to the standard error stream.
    void DestroyChild(HWND window) noexcept;

    /// Has the thread end, and waits for that where it can.
    void Stop() noexcept;

private:
    HANDLE Handle() noexcept;
    bool IsRunning() noexcept;
    bool MayBeWaitingForCaller() const noexcept;
    [[nodiscard]] bool Post(UINT message, void* request, WorkerReply* reply) noexcept;
    void AwaitReply(const WorkerReply& reply) noexcept;

    std::thread thread;
    bool returnedToHost = false;
};
