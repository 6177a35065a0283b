#pragma once

#include <graphics/vec3.h>
#include <graphics/vec4.h>
#include <obs.h>

#include <cstdint>
#include <memory>

namespace GS {

/// Throws std::bad_alloc instead of returning null.
void* AlignedMalloc(size_t alignment, size_t size);
void AlignedFree(void* memory) noexcept;

/// One vertex. Those that a VertexBuffer hands out own nothing, and write straight into its arrays.
struct VertexRef {
    VertexRef(vec3* vertexPosition, vec3* vertexNormal, vec3* vertexTangent, uint32_t* vertexColor, vec4* vertexUv)
        : position(vertexPosition), normal(vertexNormal), tangent(vertexTangent), color(vertexColor), uv(vertexUv)
    {
    }
    VertexRef(const VertexRef&) = delete;
    VertexRef& operator=(const VertexRef&) = delete;
    ~VertexRef()
    {
        if (ownsStore)
            AlignedFree(store);
    }

    vec3* position;
    vec3* normal;
    vec3* tangent;
    uint32_t* color;
    vec4* uv;
    bool ownsStore = false;
    void* store = nullptr;
};

/// A dynamic libobs vertex buffer with arrays of its own, all allocated once, zeroed, for a fixed capacity.
/// It enters the graphics context itself, so any thread may use it, one at a time.
class VertexBuffer {
public:
    /// Throws std::out_of_range above 0xFFFFFF vertices, and std::runtime_error when libobs cannot make the buffer.
    explicit VertexBuffer(uint32_t maximumVertices);
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    virtual ~VertexBuffer();

    uint32_t Count() const { return size; }
    uint32_t Capacity() const { return capacity; }

    /// Vertices keep their values while they are out of use. Throws std::out_of_range above the capacity.
    void SetCount(uint32_t new_size);

    /// Throws std::out_of_range for a vertex that is not in use.
    VertexRef VertexAt(uint32_t idx);

    /// The libobs buffer. An upload sends all vertices of the capacity, whatever the count.
    gs_vertbuffer_t* Refresh(bool upload = true);

private:
    struct AlignedDeleter {
        void operator()(void* memory) const noexcept { AlignedFree(memory); }
    };
    template <typename T>
    using Array = std::unique_ptr<T[], AlignedDeleter>;

    template <typename T>
    static Array<T> MakeZeroed(size_t count);
    void DescribeOwnArrays();

    uint32_t size = 0;
    uint32_t capacity;
    uint32_t layers = 1;
    Array<vec3> positions;
    Array<vec3> normals;
    Array<vec3> tangents;
    Array<uint32_t> colors;
    Array<vec4> uvs;
    gs_vb_data* vbData = nullptr; ///< owned by vertexBuffer
    gs_vertbuffer_t* vertexBuffer = nullptr;
    Array<gs_tvertarray> texVertArrays;
};

} // namespace GS
