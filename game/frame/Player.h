// The player lives with the characters; this header keeps the frame's includes working.
#pragma once

#include "game/characters/Player.h"
