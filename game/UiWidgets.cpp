// Registers the header-only widgets by name, so scenes can add them by type name.
#include "game/ActiveObj.h"
#include "game/ActiveObjDrag.h"
#include "game/ActiveTheObj.h"
#include "game/SimpleActive.h"
#include "game/TheLevelUI.h"

ENGINE_REGISTER_COMPONENT(ActiveObj);
ENGINE_REGISTER_COMPONENT(ActiveObjDrag);
ENGINE_REGISTER_COMPONENT(ActiveTheObj);
ENGINE_REGISTER_COMPONENT(SimpleActive);
ENGINE_REGISTER_COMPONENT(TheLevelUI);
