#pragma once
// The services a menu touches, without the window's event pump: the pointer
// is placed by hand and input stays as the key table has it. EndMenu prints
// the menu list, so standard output is held in a buffer while they live and
// the benchmark's output stays clean.
#include "BenchContext.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "menus/MenuSystem.h"
#include "scene/ObjectManager.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

class MenuBenchServices
{
public:
    explicit MenuBenchServices(const char* title)
    {
        ready = EnsureBenchContext(title, 320, 180);
        if (!ready)
            return;
        messaging = std::make_unique<Messaging>();
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        menus = std::make_unique<MenuSystem>();
        objects = std::make_unique<ObjectManager>();
        Time::frameTime = 1.0f / 60.0f;
        saved = std::cout.rdbuf(quiet.rdbuf());
    }
    ~MenuBenchServices()
    {
        if (!ready)
            return;
        std::cout.rdbuf(saved);
        menus->ResetSystem();
        objects.reset();
        menus.reset();
        graphics.reset();
        messaging.reset();
    }
    MenuBenchServices(const MenuBenchServices&) = delete;
    MenuBenchServices& operator=(const MenuBenchServices&) = delete;

    // A level switch: the service forgets its menus, then the scene goes.
    void Switch()
    {
        menus->ResetSystem();
        objects->ResetSystem();
        Quiet();
    }

    // Drops what the menus printed so far.
    void Quiet() { quiet.str(std::string()); }

    bool ready = false;
    std::unique_ptr<Messaging> messaging;
    std::unique_ptr<GraphicsSystem> graphics;
    std::unique_ptr<MenuSystem> menus;
    std::unique_ptr<ObjectManager> objects;

private:
    std::ostringstream quiet;
    std::streambuf* saved = nullptr;
};
