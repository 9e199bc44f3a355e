/*
 * Ties the render components to string names, passing Behaviour as the second type. Content refers
 * to these strings, so renaming one breaks content that still uses the old name.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SpriteRenderer.h"

namespace es {

void RegisterRenderTypes() {
    RegisterComponent<Camera, Behaviour>("Camera");
    RegisterComponent<Light, Behaviour>("Light");
    RegisterComponent<MeshRenderer, Behaviour>("MeshRenderer");
    RegisterComponent<Outline, Behaviour>("Outline");
    RegisterComponent<SpriteRenderer, Behaviour>("SpriteRenderer");
}

} // namespace es
