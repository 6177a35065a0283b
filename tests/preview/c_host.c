/* The public header has to compile as C, and its pointer types have to be libobs's. */

#include "preview/scenara.h"

#include <obs.h>

bool CreateFromC(HWND parent, const char* name, obs_source_t* source)
{
    return create(parent, name, 10, 20, 1000, 500, source);
}
