#include "preview/vertex_buffer.h"

#include "preview/labels.h"
#include "tests/preview/preview_test.h"

#include <GL/gl.h>

using VertexBuffer = GraphicsTest;
INSTANTIATE_TEST_SUITE_P(, VertexBuffer, graphicsModules, ModuleName);

TEST_P(VertexBuffer, KeepsItsBoundsAndItsVertices)
{
    EXPECT_THAT([] { GS::VertexBuffer(0x1000000); }, Throws<std::out_of_range>("maximumVertices out of range"));

    GS::VertexBuffer buffer(6);
    buffer.SetCount(6);
    *buffer.VertexAt(5).color = 7;
    buffer.SetCount(5);
    EXPECT_THAT([&] { buffer.VertexAt(5); }, Throws<std::out_of_range>("idx out of range"));
    EXPECT_THAT([&] { buffer.SetCount(7); }, Throws<std::out_of_range>("new_size out of range"));
    EXPECT_EQ(buffer.Count(), 5U);
    EXPECT_EQ(buffer.Refresh(), buffer.Refresh(false));
    buffer.SetCount(6);
    EXPECT_EQ(*buffer.VertexAt(5).color, 7U);
}

TEST_P(VertexBuffer, ItsDescriptorIsWholeBeforeTheFirstUpload)
{
    GS::VertexBuffer buffer(4);
    buffer.SetCount(1);
    const auto first = buffer.VertexAt(0);

    const GraphicsContext context;
    const gs_vb_data& data = *gs_vertexbuffer_get_data(buffer.Refresh(false));
    EXPECT_EQ(std::tie(data.points, data.normals, data.tangents, data.colors),
              std::tie(first.position, first.normal, first.tangent, first.color));
    ASSERT_EQ(data.num_tex, 1U);
    EXPECT_EQ(data.tvarray[0].array, first.uv);
    EXPECT_EQ(data.num, 4U);
}

TEST_P(VertexBuffer, AFailureInTheGraphicsModuleFreesEverythingOnce)
{
    const GraphicsContext context;
    // Direct3D's module refuses an empty buffer. OpenGL's takes an error left behind for that of its own next call.
    if (gs_get_device_type() == GS_DEVICE_OPENGL)
        glEnable(0);
    EXPECT_THAT([] { GS::VertexBuffer(0); }, Throws<std::runtime_error>("Failed to create vertex buffer."));
}

TEST_P(VertexBuffer, GlyphsThatDoNotFitAreLeftOut)
{
    GS::VertexBuffer text(17);
    for (const char character : {'x', ' ', '?', '1', '2'})
        AppendGlyph(&text, 10, 20, 8, 0, character, 0);
    EXPECT_EQ(text.Count(), 12U);
}
