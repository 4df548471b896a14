/*
 * Creates an OpenGL context that has no surface to draw to and binds it to the calling thread. The
 * first successful MakeCurrent opens the display, selects the API and creates the context, in that
 * order; later calls only bind it again. Failures return false with a message built from EGL's
 * error code.
 */
#include "engine/render/EglHeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace engine {
namespace {

// Must run right after the failing call, because eglGetError reports only the latest call on this
// thread and resets the code.
std::string EglError(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

}  // namespace

EglHeadlessContext::~EglHeadlessContext() {
    if (!display_) return;
    // Unbinding comes first, since EGL puts off destroying a context that is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

bool EglHeadlessContext::MakeCurrent(std::string& error) {
    if (context_) {
        if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return true;
        error = EglError("eglMakeCurrent");
        return false;
    }
    // This is an extension function, so its address is asked for at run time.
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    display_ = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (!display_ || !eglInitialize(display_, &major, &minor)) {
        error = EglError("eglInitialize on the surfaceless platform");
        // Forgetting the display keeps the destructor from terminating one that was never
        // initialised, and a later call starts over.
        display_ = nullptr;
        return false;
    }
    // Needed before creating the context, because EGL's default API is OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglError("eglBindAPI(OpenGL)");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No configuration: nothing is drawn to an EGL surface, only into framebuffer objects.
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (!context_) {
        error = EglError("eglCreateContext(OpenGL 3.3 core)");
        return false;
    }
    if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return true;
    error = EglError("eglMakeCurrent");
    return false;
}

void* EglHeadlessContext::Lookup(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace engine
