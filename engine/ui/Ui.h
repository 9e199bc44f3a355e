// UI: canvases of widgets on GameObjects, laid out in the 1248 × 2688 reference canvas and scaled to
// the screen, hit-tested by the EventSystem from the world's Input, and drawn through Renderer2D.
// Components (namespace es::ui): Canvas, RectTransform, CanvasGroup, Image, Text, Button,
// HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup. Services: UiRenderer (layout and the
// drawing pass; attach the 2D renderer with SetRenderer) and EventSystem (touches to buttons).
//
// A widget's rect comes from its RectTransform (or fills its parent without one); its Transform
// supplies the hierarchy, its localScale (x, y) and its rotation about z, both about the pivot.
// Positions and sizes are reference pixels with y up; screen pixels have their origin bottom-left.
// World-space canvases are drawn but not hit-tested. A canvas lays itself out again only when
// something it lays out from changed (see Canvas.h); fields may be written directly.
//
// In content (a .prefab.json or .scene.json object tree; field names as below, all optional):
//   { "name": "Hud", "components": [
//       { "type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10,
//         "referenceResolution": [1248, 2688], "matchWidthOrHeight": 1 } ],
//     "children": [
//       { "name": "Panel", "components": [
//           { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
//             "anchoredPosition": [0, 120], "sizeDelta": [900, 400] },
//           { "type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true },
//           { "type": "Image", "sprite": "Sprites/Panel", "uvRect": [0, 0, 1, 1], "color": "#203040e0",
//             "raycastTarget": true, "imageType": "Simple", "preserveAspect": false },
//           { "type": "HorizontalLayoutGroup", "padding": {"left": 20, "right": 20, "top": 20, "bottom": 20},
//             "spacing": 16, "childAlignment": "MiddleCenter", "childControlWidth": true,
//             "childControlHeight": true, "childForceExpandWidth": true, "childForceExpandHeight": true } ],
//         "children": [
//           { "name": "Play", "components": [
//               { "type": "RectTransform", "sizeDelta": [300, 120] },
//               { "type": "Image", "color": [1, 0.8, 0.2, 1] },
//               { "type": "Button", "interactable": true, "transition": "ColorTint",
//                 "normalColor": "#ffffff",
//                 "pressedColor": "#c8c8c8", "disabledColor": "#c8c8c880" } ],
//             "children": [
//               { "name": "Label", "components": [
//                   { "type": "Text", "text": "PLAY", "font": "Fonts/DejaVuSans-Bold", "fontSize": 64,
//                     "color": "#ffffff", "alignment": "MiddleCenter", "lineSpacing": 1,
//                     "effect": "Outline", "effectColor": [0, 0, 0, 0.6], "effectDistance": [3, -3] } ] } ]
//                     },
//           { "name": "Cooldown", "components": [
//               { "type": "Image", "sprite": "Sprites/Ring", "imageType": "Filled",
//                 "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": true, "fillAmount": 0.5 } ] },
//           { "name": "Grid", "components": [
//               { "type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [10, 10],
//                 "constraint": "FixedColumnCount", "constraintCount": 3,
//                 "childAlignment": "UpperLeft" } ] } ] } ] }
// Defaults: RectTransform anchors and pivot [0.5, 0.5], size [100, 100]; Canvas as shown; Image and
// Text colour white; Image raycastTarget true, Text false; fillAmount 1 (clamped to 0..1).
// A Button's targetGraphic ({"ref": "Child/Path"}) defaults to the graphic on its own object.
// Enum values are the names shown (RenderMode: ScreenSpaceOverlay, WorldSpace; imageType: Simple,
// Filled; fillMethod: Horizontal, Vertical, Radial360; alignment/childAlignment: UpperLeft,
// UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight;
// effect: None, Shadow, Outline; transition: None, ColorTint; constraint: Flexible,
// FixedColumnCount, FixedRowCount). Sprites are .png and fonts .ttf files named by resource path.
// An Image's type is written "imageType", since "type" names the component.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiRenderer.h"
