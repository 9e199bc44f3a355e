// The player's character lives with the characters; this header keeps the frame's includes working.
#pragma once

#include "game/characters/PlayerCharacter.h"
