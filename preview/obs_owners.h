#pragma once

// Owners of libobs's objects, and of its enter/leave and push/pop pairs.

#include <obs.h>

#include <memory>

template <auto Begin, auto End>
class Scope {
public:
    template <typename... Arguments>
    explicit Scope(Arguments... arguments)
    {
        Begin(arguments...);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { End(); }
};

/// May be entered again by the thread that holds it.
using GraphicsContext = Scope<obs_enter_graphics, obs_leave_graphics>;
using PushedMatrix = Scope<gs_matrix_push, gs_matrix_pop>;
using PushedProjection = Scope<gs_projection_push, gs_projection_pop>;
using PushedViewport = Scope<gs_viewport_push, gs_viewport_pop>;

inline void ClearScissorRect()
{
    gs_set_scissor_rect(nullptr);
}
using ScissorRect = Scope<gs_set_scissor_rect, ClearScissorRect>;

template <auto Release>
struct Releaser {
    template <typename T>
    void operator()(T* object) const noexcept
    {
        Release(object);
    }
};

inline void DestroyTexture(gs_texture_t* texture)
{
    const GraphicsContext context;
    gs_texture_destroy(texture);
}

using SourceRef = std::unique_ptr<obs_source_t, Releaser<obs_source_release>>;
using UniqueDisplay = std::unique_ptr<obs_display_t, Releaser<obs_display_destroy>>;
using UniqueTexture = std::unique_ptr<gs_texture_t, Releaser<DestroyTexture>>;
