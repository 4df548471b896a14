#include "engine/ui/GUILayout.h"

#include "engine/ui/GUI.h"

namespace engine {

void GUILayout::Label(std::string_view text) { GUI::Record(text, Rect{}); }

}  // namespace engine
