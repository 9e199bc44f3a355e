// The per-world camera-rig runner: knows the enabled virtual cameras and brains and, at
// Stage::CameraRig, updates the cameras and then lets every brain show the live one.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"

#include <cstdint>
#include <vector>

namespace es {

class CameraBrain;
class VirtualCamera;

class CameraRig : public WorldService {
public:
    explicit CameraRig(World& world);
    ~CameraRig() override;

    void Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);
    void Add(CameraBrain* brain);
    void Remove(CameraBrain* brain);
    // A fresh activation stamp (later = newer).
    uint64_t NextStamp() { return ++_stamp; }

    // Highest priority among the enabled cameras, the newest on a tie; null when none.
    VirtualCamera* Best() const;
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras.Items(); }

private:
    void Step();

    World& _world;
    World::StageId _stage = 0;
    uint64_t _stamp = 0;
    ComponentList<VirtualCamera> _cameras;
    ComponentList<CameraBrain> _brains;
};

} // namespace es
