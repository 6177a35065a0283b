#pragma once

#include <graphics/vec4.h>
#include <obs.h>

#include <cstdint>

/// Red in the lowest byte, alpha in the highest.
constexpr uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24;
}

/// libobs's effect for drawing in one colour.
class SolidEffect {
public:
    /// Whatever is drawn while this lives is drawn in the colour last set.
    class Pass {
    public:
        explicit Pass(const SolidEffect& solid) : technique(gs_effect_get_technique(solid.effect, "Solid"))
        {
            gs_technique_begin(technique);
            gs_technique_begin_pass(technique, 0);
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass()
        {
            gs_technique_end_pass(technique);
            gs_technique_end(technique);
        }

    private:
        gs_technique_t* technique;
    };

    void SetColor(const vec4& value) const { gs_effect_set_vec4(color, &value); }

    void SetColor(uint32_t packed) const
    {
        vec4 value;
        vec4_from_rgba(&value, packed);
        SetColor(value);
    }

private:
    gs_effect_t* effect = obs_get_base_effect(OBS_EFFECT_SOLID);
    gs_eparam_t* color = gs_effect_get_param_by_name(effect, "color");
};
