// A libobs plug-in with one video source, "color_block": a rectangle with the settings "width", "height" and "color"
// (0xAABBGGRR).

#include <graphics/vec4.h>
#include <obs-module.h>

OBS_DECLARE_MODULE()

namespace {

struct color_block {
    uint32_t width;
    uint32_t height;
    uint32_t color;
};

void* create_block(obs_data_t* settings, obs_source_t*)
{
    const auto setting = [settings](const char* name) {
        return static_cast<uint32_t>(obs_data_get_int(settings, name));
    };
    const color_block block = {setting("width"), setting("height"), setting("color")};
    return bmemdup(&block, sizeof block);
}

void render_block(void* data, gs_effect_t*)
{
    const auto& block = *static_cast<color_block*>(data);
    if (block.width == 0 || block.height == 0)
        return;

    vec4 color;
    vec4_from_rgba(&color, block.color);
    gs_effect_t* solid = obs_get_base_effect(OBS_EFFECT_SOLID);
    gs_effect_set_vec4(gs_effect_get_param_by_name(solid, "color"), &color);
    while (gs_effect_loop(solid, "Solid"))
        gs_draw_sprite(nullptr, 0, block.width, block.height);
}

} // namespace

bool obs_module_load()
{
    obs_source_info info{};
    info.id = "color_block";
    info.type = OBS_SOURCE_TYPE_INPUT;
    info.output_flags = OBS_SOURCE_VIDEO | OBS_SOURCE_CUSTOM_DRAW;
    info.get_name = [](void*) { return "Color block"; };
    info.create = create_block;
    info.destroy = bfree;
    info.get_width = [](void* data) { return static_cast<color_block*>(data)->width; };
    info.get_height = [](void* data) { return static_cast<color_block*>(data)->height; };
    info.video_render = render_block;
    obs_register_source(&info);
    return true;
}
