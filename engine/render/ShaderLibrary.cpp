#include "engine/render/ShaderLibrary.h"

#include <map>
#include <memory>

namespace engine {
namespace {

using Library = std::map<std::string, std::unique_ptr<const ShaderCode>, std::less<>>;

Library& library() {
    static Library* l = new Library;  // never destroyed: the renderer may hold its codes until the very end
    return *l;
}

}  // namespace

void ShaderLibrary::Define(std::string name, ShaderCode code) {
    library().try_emplace(std::move(name), std::make_unique<const ShaderCode>(std::move(code)));
}

const ShaderCode* ShaderLibrary::Find(std::string_view name) {
    auto it = library().find(name);
    return it == library().end() ? nullptr : it->second.get();
}

}  // namespace engine
