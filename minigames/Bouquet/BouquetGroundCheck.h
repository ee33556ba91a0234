#pragma once
#include "scene/ScriptableBehaviour.h"

class BouquetPlayable;

// On the small "GroundCheck" child under a bouquet player's feet (a trigger
// with a body of its own, so static platforms are tested against it): tells
// the player what it lands on, and that it left a platform. Leaving the
// floor ("Ground") tells nothing: only a drop leaves it, and the drop has
// already let go of it.
class BouquetGroundCheck : public ScriptableBehaviour
{
public:
    explicit BouquetGroundCheck(GameObject* owner) : ScriptableBehaviour(owner, "BouquetGroundCheck") {}

    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    void RemoveFromOwner() override;

    // Set by BouquetMain.
    BouquetPlayable* player = nullptr;
};
