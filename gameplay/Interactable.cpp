/*
 * Runs as an interactable is destroyed and clears playables' pointers to it.
 */
#include "gameplay/Interactable.h"

#include "gameplay/Playable.h"

Interactable::~Interactable() { Playable::ForgetEverywhere(this); }
