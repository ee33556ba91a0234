/*
 * One request slot with internal linkage carries the popup name and target from Ask to Take.
 */
#include "graphics/PanelPopups.h"

#include <utility>

namespace
{
PanelPopups::Request pending;
}

void PanelPopups::Ask(const std::string& popup, SpriteComponent* textureTarget)
{
    pending.popup = popup;
    pending.textureTarget = textureTarget;
}

PanelPopups::Request PanelPopups::Take() { return std::exchange(pending, Request{}); }
