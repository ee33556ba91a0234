/*
 * Keeps a single file-local request shared by all callers; Ask overwrites both fields, so nothing
 * queues up.
 */
#include "graphics/InspectorPopups.h"

#include <utility>

namespace
{
InspectorPopups::Request pending;
}

void InspectorPopups::Ask(const std::string& popup, SpriteComponent* textureTarget)
{
    pending.popup = popup;
    pending.textureTarget = textureTarget;
}

InspectorPopups::Request InspectorPopups::Take() { return std::exchange(pending, Request{}); }
