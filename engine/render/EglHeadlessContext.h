#pragma once
#include <string>

#include "engine/render/RenderContext.h"

namespace engine {

/// An OpenGL 3.3 core context on Mesa's surfaceless EGL platform: no display server, no window; software
/// rendering (llvmpipe) where there is no GPU.
class EglHeadlessContext final : public RenderContext {
public:
    EglHeadlessContext() = default;
    ~EglHeadlessContext() override;
    EglHeadlessContext(const EglHeadlessContext&) = delete;
    EglHeadlessContext& operator=(const EglHeadlessContext&) = delete;

    bool MakeCurrent(std::string& error) override;
    void* Lookup(const char* name) override;
    void Present(unsigned, int, int) override {}

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
