// Frame time, written by the World at the start of each frame (and of each physics step).
#pragma once

#include <cstdint>

namespace es {

struct Time {
    // Seconds of game time since the last frame (scaled by timeScale). Inside FixedUpdate and the
    // physics step it is fixedDeltaTime.
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    // Physics step in seconds (project settings; 0.02 by default).
    static inline float fixedDeltaTime = 0.02f;
    // 1 is real time, 0 freezes game time (scaled waits, physics, tweens that use scaled time).
    static inline float timeScale = 1;
    // Game seconds since the world started (scaled).
    static inline double time = 0;
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline int64_t frameCount = 0;
    // Longest game time one frame may advance (keeps a stalled frame from running many steps).
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline bool inFixedTimeStep = false;
};

} // namespace es
