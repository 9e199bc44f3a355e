/*
 * Enters the UI components and their value structs in the type registry, each under the name
 * content uses for it. A component is registered together with a base type, a struct without one.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace es {

// The strings are what content refers to, so changing one breaks content that uses the old name.
// The list does not go bases first: GridLayoutGroup names LayoutGroup as its base before
// LayoutGroup has its own line.
void RegisterUiTypes() {
    RegisterComponent<ui::Button, Behaviour>("Button");
    RegisterStruct<ui::ButtonCall>("ButtonCall");
    RegisterComponent<ui::Canvas, Behaviour>("Canvas");
    RegisterComponent<ui::CanvasGroup, Behaviour>("CanvasGroup");
    RegisterComponent<ui::Graphic, Behaviour>("Graphic");
    RegisterStruct<ui::RectOffset>("RectOffset");
    RegisterComponent<ui::GridLayoutGroup, ui::LayoutGroup>("GridLayoutGroup");
    RegisterComponent<ui::Image, ui::Graphic>("Image");
    RegisterComponent<ui::LayoutGroup, Behaviour>("LayoutGroup");
    RegisterComponent<ui::LinearLayoutGroup, ui::LayoutGroup>("LinearLayoutGroup");
    RegisterComponent<ui::HorizontalLayoutGroup, ui::LinearLayoutGroup>("HorizontalLayoutGroup");
    RegisterComponent<ui::VerticalLayoutGroup, ui::LinearLayoutGroup>("VerticalLayoutGroup");
    RegisterComponent<ui::RectTransform, Behaviour>("RectTransform");
    RegisterComponent<ui::Text, ui::Graphic>("Text");
}

} // namespace es
