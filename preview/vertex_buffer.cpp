#include "preview/vertex_buffer.h"

#include "preview/obs_owners.h"

#include <malloc.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace GS {

namespace {

constexpr uint32_t largestCapacity = 0xFFFFFF;
constexpr size_t arrayAlignment = 16;
constexpr size_t uvWidth = 4;

uint32_t CheckedCapacity(uint32_t maximumVertices)
{
    if (maximumVertices > largestCapacity)
        throw std::out_of_range("maximumVertices out of range");
    return maximumVertices;
}

template <typename T>
T* ZeroedByLibobs(size_t count)
{
    return static_cast<T*>(bzalloc(count * sizeof(T)));
}

/// A graphics module that fails to make a buffer frees the descriptor and every array that it names, to libobs's own
/// heap. So the buffer is made from stand-ins that libobs allocated, and never from the arrays that we own.
gs_vb_data* DescribeStandInArrays(uint32_t capacity)
{
    gs_vb_data* data = gs_vbdata_create();
    data->num = capacity;
    data->points = ZeroedByLibobs<vec3>(capacity);
    data->normals = ZeroedByLibobs<vec3>(capacity);
    data->tangents = ZeroedByLibobs<vec3>(capacity);
    data->colors = ZeroedByLibobs<uint32_t>(capacity);
    data->num_tex = 1;
    data->tvarray = ZeroedByLibobs<gs_tvertarray>(1);
    data->tvarray[0] = {uvWidth, ZeroedByLibobs<vec4>(capacity)};
    return data;
}

void FreeStandInArrays(const gs_vb_data& data)
{
    bfree(data.points);
    bfree(data.normals);
    bfree(data.tangents);
    bfree(data.colors);
    bfree(data.tvarray[0].array);
    bfree(data.tvarray);
}

} // namespace

void* AlignedMalloc(size_t alignment, size_t size)
{
    void* memory = _aligned_malloc(size, alignment);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void AlignedFree(void* memory) noexcept
{
    _aligned_free(memory);
}

template <typename T>
VertexBuffer::Array<T> VertexBuffer::MakeZeroed(size_t count)
{
    const size_t bytes = count * sizeof(T);
    return Array<T>(static_cast<T*>(std::memset(AlignedMalloc(arrayAlignment, bytes), 0, bytes)));
}

VertexBuffer::VertexBuffer(uint32_t maximumVertices)
    : capacity(CheckedCapacity(maximumVertices)), positions(MakeZeroed<vec3>(capacity)),
      normals(MakeZeroed<vec3>(capacity)), tangents(MakeZeroed<vec3>(capacity)), colors(MakeZeroed<uint32_t>(capacity)),
      uvs(MakeZeroed<vec4>(capacity)), texVertArrays(MakeZeroed<gs_tvertarray>(layers))
{
    const GraphicsContext context;
    // Without a context libobs would refuse the descriptor and not free it.
    if (gs_get_context()) {
        vbData = DescribeStandInArrays(capacity);
        vertexBuffer = gs_vertexbuffer_create(vbData, GS_DYNAMIC);
    }
    if (!vertexBuffer)
        throw std::runtime_error("Failed to create vertex buffer.");

    // Direct3D rebuilds a lost device from the descriptor, whether or not there has been an upload.
    FreeStandInArrays(*vbData);
    DescribeOwnArrays();
}

VertexBuffer::~VertexBuffer()
{
    const GraphicsContext context;
    *vbData = {}; // or libobs would free our arrays with it
    gs_vertexbuffer_destroy(vertexBuffer);
}

void VertexBuffer::SetCount(uint32_t new_size)
{
    if (new_size > capacity)
        throw std::out_of_range("new_size out of range");
    size = new_size;
}

VertexRef VertexBuffer::VertexAt(uint32_t idx)
{
    if (idx >= size)
        throw std::out_of_range("idx out of range");
    return {&positions[idx], &normals[idx], &tangents[idx], &colors[idx], &uvs[idx]};
}

gs_vertbuffer_t* VertexBuffer::Refresh(bool upload)
{
    if (!upload)
        return vertexBuffer;
    if (size > capacity)
        throw std::out_of_range("size is larger than capacity");

    const GraphicsContext context; // which libobs wants even for handing out the descriptor
    vbData = gs_vertexbuffer_get_data(vertexBuffer);
    DescribeOwnArrays();
    gs_vertexbuffer_flush(vertexBuffer);
    return vertexBuffer;
}

void VertexBuffer::DescribeOwnArrays()
{
    texVertArrays[0] = {uvWidth, uvs.get()};
    *vbData = {.num = capacity,
               .points = positions.get(),
               .normals = normals.get(),
               .tangents = tangents.get(),
               .colors = colors.get(),
               .num_tex = layers,
               .tvarray = texVertArrays.get()};
}

} // namespace GS
