#include "engine/ui/RichTextLabel.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RichTextLabel);

}  // namespace engine
