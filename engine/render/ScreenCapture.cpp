/*
 * Holds requested screenshot paths in one list shared by the static methods until WritePending
 * takes them all and writes the same screen image to each as a PNG.
 */
#include "engine/render/ScreenCapture.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/CameraRender.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

std::vector<std::string>& requests() {
    static std::vector<std::string> r;
    return r;
}

}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    CameraRender::Install();
    requests().push_back(path);
}

bool ScreenCapture::pending() { return !requests().empty(); }

void ScreenCapture::WritePending() {
    std::vector<std::string> paths = std::move(requests());
    // A moved-from vector has unspecified contents, so the clear guarantees an empty queue. It
    // comes before the writing: a path whose write fails is not tried again.
    requests().clear();
    RenderTexture& screen = Graphics::screen();
    // A display shows no alpha: the picture is opaque whatever the cameras cleared to.
    std::vector<Color> opaque = screen.texels();
    for (Color& c : opaque) c.a = 1.0f;
    for (const std::string& path : paths)
        if (PngCodec::Write(path, screen.width(), screen.height(), opaque)) Log::Info("Screenshot written to " + path);
}

void ScreenCapture::Reset() {
    requests().clear();
    keepScreenImage = false;
}

}  // namespace engine
