/*
 * Expands the entry point list into one lookup and null check per function, in list order; the
 * first miss stops it, leaving earlier pointers set.
 */
#include "engine/render/GlApi.h"

namespace engine::gl {

bool Load(void* (*lookup)(const char* name), const char** missing) {
#define ENGINE_GL_LOAD(name, type)                                   \
    name = reinterpret_cast<PFNGL##type##PROC>(lookup("gl" #name)); \
    if (!name) {                                                     \
        *missing = "gl" #name;                                       \
        return false;                                                \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

}  // namespace engine::gl
