// AJetPowerSource: the common run of the continuous powers (PowerSourceSwitch's flame thrower and
// water cannon, PowerLighSwitch's lightning ball). The first use creates the jet as a child of the
// user (and one per clone of the player), which then moves and turns with it and runs until the
// stored power's ammunition is spent: besides the power manager's charge at every use, the jet
// charges one unit every fireRate seconds on its own timer, the first one in the frame after the
// jet appears. Running empty ends the jets (a particle jet fades out), resets the user's animator
// bool and pauses the loop sounds.
//
// The timer belongs to the source while its object is active in the level; a source that an
// element button handed over from its hidden place lets its user carry the timer instead, so the
// jet still runs dry.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/powers/APowerSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvel {

class AProjectile;

class AJetPowerSource : public APowerSource {
public:
    // The user's aggro system is off while the jet runs: the user no longer turns to targets.
    bool looseFocus = false;
    // Animator bool set true on the user while the jet runs; "" for none.
    std::string onUseAnimation;

    ~AJetPowerSource() override = 0;

    void OnAmmoEmpty() override;
    void OnUse(Character* user) override;

    // The user's running jet; empty once its object is gone.
    AProjectile* projectileInstance() const { return _projectileInstance.Get(); }
    const std::vector<es::Ref<AProjectile>>& projectilClone() const { return _projectilClone; }
    // Seconds left before the next timed charge.
    float timerAmmoConsumption() const { return _timerAmmoConsumption; }

    static void Reflect(es::Reflector<AJetPowerSource>& r);

protected:
    // Where a jet sits, in its bearer's frame (x right, y up, z forward).
    virtual es::Vec3 JetOffset() const = 0;
    // True when `user` needs no new jet (the base: one is running).
    virtual bool HasJet(Character* user) const;
    // Before the jet is created, and once the jets exist (after the aggro switch).
    virtual void BeforeJet(Character* user);
    virtual void AfterJet(Character* user);
    // The ammunition ran out and the user is known, before the animator bool is reset.
    virtual void OnJetEmpty(Character* user);
    // The element's looping sound (from the element table); nullptr for none.
    const char* LoopSound() const;

private:
    // One jet for `bearer`, on `layer`, launched at `target` when there is one.
    AProjectile* CreateJet(es::Transform* bearer, int layer, es::Transform* target);
    // Per-frame: the timed charge while the jet runs.
    void TickAmmo(float dt);
    void ConsumeAmmo();
    es::Routine RunTimer(uint32_t serial);

    es::Ref<AProjectile> _projectileInstance;
    std::vector<es::Ref<AProjectile>> _projectilClone;
    float _timerAmmoConsumption = 0;
    uint32_t _jetSerial = 0; // counts the jets made, so one timer runs per jet
};

} // namespace Orvel
