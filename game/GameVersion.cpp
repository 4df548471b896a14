/*
 * Registers GameVersion with the engine; its accessor is defined in the header.
 */
#include "game/GameVersion.h"

ENGINE_REGISTER_COMPONENT(GameVersion);
