// Private to the renderer: the GLSL ES 3.00 sources of the built-in shaders (no #version line;
// ShaderProgram adds it before the variant's defines).
#pragma once

namespace es::shaders {

// Value noise and the dissolve threshold (DissolveNoise), put before the mesh and depth shaders.
extern const char* const NOISE;
// Meshes: Lit, Unlit, Transparent, Additive, Sprite, Particle are variants of one source chosen by
// defines: LIT (directional light + ambient), SHADOWS, DISSOLVE, FOG.
extern const char* const MESH_VS;
extern const char* const MESH_FS;
// Depth only, for the shadow map.
extern const char* const DEPTH_VS;
extern const char* const DEPTH_FS;
// Inverted hull: the mesh pushed out along its normals, back faces only, one colour.
extern const char* const OUTLINE_VS;
extern const char* const OUTLINE_FS;
// 2D quads (screen or world canvases): position, uv, colour per vertex; one texture.
extern const char* const UI_VS;
extern const char* const UI_FS;
// Blob shadows: flat quads (instanced model at locations 4..7, darkness at 8) darkest at the centre.
extern const char* const BLOB_VS;
extern const char* const BLOB_FS;
// The edge filter over the finished 3D picture: one triangle covering the screen, made from the
// vertex index.
extern const char* const POST_AA_VS;
extern const char* const POST_AA_FS;
// Full-screen sky gradient.
extern const char* const SKY_VS;
extern const char* const SKY_FS;

} // namespace es::shaders
