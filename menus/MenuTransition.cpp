#include "menus/MenuTransition.h"

#include "engine/TimeSystem.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/MenuSystem.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <algorithm>

namespace
{
// u is clamped: with a frame time that varies, the last step of a phase can
// land a little past its end.
float Smooth(float u)
{
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

// A black block of the wipes: a root object of its own, drawn above every
// menu. Every block carries the same name, the clap's right one included.
UIRenderer* MakeBlock(float& halfWidth, float& halfHeight)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    GameObject* object = objects->CreateObject("[TransitionClap] Left", Vector2{0.0f, 0.0f}, nullptr);
    object->notSaved = true;
    UIRenderer* block = object->AddComponent<UIRenderer>();
    block->SetLayer(MenuTransition::BlockLayer);
    block->SetTexture(true, true, MenuTransition::BlockTexture, 1.0f, 1.0f);
    block->sprite.SortDrawList();
    halfWidth = block->sprite.textureSize.x / 200.0f;
    halfHeight = block->sprite.textureSize.y / 200.0f;
    return block;
}

void Place(UIRenderer* block, float x)
{
    if (block != nullptr)
        block->SetPosition(x, 0.0f);
}

// The blocks are UI images, drawn in the 1920 x 1080 grid whatever the
// window's own size: sized from the window's pixels they showed at the edges
// at rest and left the edges uncovered when closed in any smaller window.
float Width() { return 1920.0f; }
float Height() { return 1080.0f; }
}

// ---- Common part ----

void MenuTransition::TransitionBase::Begin(Button* target)
{
    time = 0.0f;
    running = true;
    button = target;
    MenuSystem::repeatDelay = duration;
}

void MenuTransition::TransitionBase::Fire()
{
    Button* target = button;
    button = nullptr;
    if (target != nullptr && target->callback)
        target->callback();
}

// ---- Clap ----

MenuTransition::TransitionClap::TransitionClap()
{
    leftBlock = MakeBlock(blockHalfWidth, blockHalfHeight);
    rightBlock = MakeBlock(blockHalfWidth, blockHalfHeight);
    if (blockHalfWidth <= 0.0f || blockHalfHeight <= 0.0f)
        return;
    // W / 2 + a tenth of the texture wide, the window high.
    const float scaleX = (Width() / (4.0f * blockHalfWidth) + margin) / 100.0f;
    const float scaleY = Height() / (2.0f * blockHalfHeight) / 100.0f;
    for (UIRenderer* block : {leftBlock, rightBlock})
        block->SetScale(scaleX, scaleY);
    Place(leftBlock, -0.75f * Width() - 4.0f * margin);
    Place(rightBlock, 0.75f * Width() + 4.0f * margin);
}

void MenuTransition::TransitionClap::Update()
{
    if (!running)
        return;
    const float dt = Time::frameTime;
    const float W = Width();
    MenuSystem::transitionRunning = true;

    // A frame long enough to jump the whole hold still fires, at the first
    // step at or past the moment the screen is covered.
    if (time >= closeEnd)
        Fire();

    if (time < closeEnd)
    {
        const float s = Smooth(time / closeEnd);
        Place(leftBlock, -0.75f * W + s * ((margin - 0.25f * W) + 0.75f * W));
        Place(rightBlock, 0.75f * W + s * ((0.25f * W - margin) - 0.75f * W));
    }
    else if (time <= fireEnd)
    {
        // The blocks hold where the closing left them.
    }
    else if (time < openEnd - dt)
    {
        const float s = Smooth((time - fireEnd) / ((openEnd - fireEnd) - dt));
        const float leftFrom = margin - 0.25f * W;
        const float leftTo = -0.75f * W - 4.0f * margin;
        const float rightFrom = 0.25f * W - margin;
        const float rightTo = 0.75f * W + 4.0f * margin;
        Place(leftBlock, leftFrom + s * (leftTo - leftFrom));
        Place(rightBlock, rightFrom + s * (rightTo - rightFrom));
    }
    else
    {
        MenuSystem::transitionRunning = false;
        running = false;
    }
    time += dt;
}

// ---- Sliding wipes ----

MenuTransition::TransitionLTR::TransitionLTR()
{
    block = MakeBlock(blockHalfWidth, blockHalfHeight);
    if (blockHalfWidth <= 0.0f || blockHalfHeight <= 0.0f)
        return;
    block->SetScale(Width() / (2.0f * blockHalfWidth) / 100.0f, Height() / (2.0f * blockHalfHeight) / 100.0f);
    Place(block, Width());
}

void MenuTransition::TransitionLTR::Slide(float direction)
{
    if (!running)
        return;
    const float dt = Time::frameTime;
    const float W = Width();
    MenuSystem::transitionRunning = true;

    if (time >= 0.5f)
        Fire();

    if (time < 0.5f)
        Place(block, direction * (1.5f * W - Smooth(time / (0.5f - dt)) * 1.5f * W));
    else if (time <= 0.6f)
    {
        // Covering the screen.
    }
    else if (time < 1.0f)
        Place(block, -direction * Smooth((time - 0.6f) / (0.4f - dt)) * 1.5f * W);
    else
    {
        MenuSystem::transitionRunning = false;
        running = false;
    }
    time += dt;
}

void MenuTransition::TransitionLTR::Update() { Slide(1.0f); }

MenuTransition::TransitionRTL::TransitionRTL() { Place(block, -Width()); }

void MenuTransition::TransitionRTL::Update() { Slide(-1.0f); }

// ---- Behaviour ----

MenuTransition::MenuTransition(GameObject* owner) : ScriptableBehaviour(owner, "MenuTransition") {}

MenuTransition::~MenuTransition() { delete transition; }

void MenuTransition::Update()
{
    if (transition != nullptr)
        transition->Update();
}

void MenuTransition::SetTransition(TransitionBase* wipe)
{
    if (wipe == transition)
        return;
    delete transition;
    transition = wipe;
}

void MenuTransition::Begin(Button* target)
{
    if (transition != nullptr)
        transition->Begin(target);
}
