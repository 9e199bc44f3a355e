// Where the bot may take the character on the current step: the step's island and the ground its
// enemies stand on beyond it (a yard behind a gate), as a box, with solid ground under the
// character's feet and a margin from every edge.
#pragma once

#include "engine/core/Math.h"

namespace Orvel {
class Step;
}

namespace autoplay {

class Island {
public:
    static constexpr float HALF = 4.0f; // half the side of a step's island, less a margin (world units)
    static constexpr float EDGE = 1.0f; // how far from an edge the character keeps

    // The step's area; with no step, the island around `fallback`.
    static Island Of(const Orvel::Step* step, es::Vec3 fallback);

    // `p` lies within the step's area, widened by `margin`.
    bool Holds(es::Vec3 p, float margin = 0) const;
    // The character can stand at `p`: within the area, with ground under it and EDGE around it.
    bool Walkable(es::Vec3 p) const;
    // Within the area with ground right under `p`: a step there is no fall.
    bool Footing(es::Vec3 p) const;

private:
    float _minX = 0, _maxX = 0, _minZ = 0, _maxZ = 0;
    float _y = 0; // the ground's height
};

} // namespace autoplay
