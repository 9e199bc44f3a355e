// Content names of the tween enums, so a component's reflected Ease or LoopType field can be written
// as "OutQuad" or "Yoyo". Include in the source that defines the component's Reflect function.
#pragma once

#include "engine/content/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

ES_ENUM_NAMES(es::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
              "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint",
              "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack",
              "OutBack", "InOutBack", "InElastic", "OutElastic", "OutBounce", "Flash", "InFlash", "OutFlash",
              "InOutFlash")
ES_ENUM_NAMES(es::LoopType, "Restart", "Yoyo", "Incremental")
