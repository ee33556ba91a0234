/*
 * Keeps a table from level labels to parsed level documents and replaces the running scene when
 * another level is asked for. A change takes two steps: LoadLevel checks the document, falls back
 * to the error level if the check fails, and marks the switch as pending; the next EarlyUpdate
 * draws a frame and carries it out. The switch resets the systems before it reads the new objects,
 * then sorts the graphics and physics lists and renews what the reset removed. Initialize must run
 * first, because the later steps rely on the table and on its EntryLevel and ErrorLevel entries.
 */
#include "scene/LevelManagerSystem.h"

#include "audio/AudioSystem.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/Messaging.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/UIRenderer.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/XmlLookup.h"

#include <tinyxml2.h>

#include <iostream>

namespace
{
LevelManagerSystem* instance = nullptr;
std::function<void()> switchRequestedHook;
std::function<void()> levelSetUpHook;
}

LevelManagerSystem::LevelManagerSystem()
{
    // The first instance holds the slot until it is destroyed; a later one neither replaces it
    // nor, in the destructor, clears it.
    if (instance == nullptr)
        instance = this;
}

LevelManagerSystem::~LevelManagerSystem()
{
    if (instance == this)
        instance = nullptr;
}

LevelManagerSystem* LevelManagerSystem::Get() { return instance; }

std::string LevelManagerSystem::GetName() { return ClassNameFromFunction("LevelManagerSystem::GetName"); }

// ---- Level order ----

void LevelManagerSystem::Initialize()
{
    tinyxml2::XMLElement* root = XmlLookup::Root(FileSystem::FetchDocument(LevelOrderPath));
    if (root == nullptr)
        DebugSystem::ThrowError(std::string("Cannot read the level order ") + LevelOrderPath);

    for (tinyxml2::XMLElement* level = root->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level"))
    {
        const char* label = level->Attribute("label");
        const char* file = level->Attribute("filename");
        if (label == nullptr || file == nullptr)
        {
            // A skipped entry does not stop the start by itself, but if it was the only one meant
            // for EntryLevel or ErrorLevel, the check after this loop throws.
            DebugSystem::LogAndPrint(std::string(LevelOrderPath) + ": a Level element without " +
                                     (label == nullptr ? "label" : "filename") + " is ignored");
            continue;
        }
        // The first entry of a label wins; the document is parsed now, once.
        if (levelTable.count(label) == 0)
            levelTable.emplace(label,
                               LevelRecord{file, FileSystem::FetchDocument(LevelsFolder + file + ".xml")});
    }

    for (const char* required : {"EntryLevel", "ErrorLevel"})
        if (levelTable.count(required) == 0)
            DebugSystem::ThrowError(std::string(LevelOrderPath) + " has no level labelled " + required);

    // The error level is loaded unchecked when another level fails, so a
    // broken one is better known now than in the middle of a switch.
    const LevelRecord& errorLevel = levelTable.at("ErrorLevel");
    try
    {
        FileSystem::ValidateLevel(errorLevel.document, errorLevel.file);
    }
    catch (const FileSystem::Validity& validity)
    {
        // Only logged, so a game whose other levels are valid can still start.
        DebugSystem::LogAndPrint(LevelsFolder + errorLevel.file + ".xml: the error level lacks a valid " +
                                 validity.name);
    }

    // Selects the record without setting switchPending, so no level is loaded until LoadLevel is
    // called.
    currentLabel = "EntryLevel";
    currentRecord = &levelTable.at(currentLabel);
}

// ---- Requests and the switch ----

void LevelManagerSystem::LoadLevel(const std::string& label)
{
    // An unknown label throws before any member changes, so the current level and a switch already
    // pending stay as they were.
    auto found = levelTable.find(label);
    if (found == levelTable.end())
        DebugSystem::ThrowError("Tried to load an undefined level.");
    currentRecord = &found->second;
    currentLabel = label;

    std::cout << "[LoadLevel] Validating level: " << label << std::endl;
    try
    {
        FileSystem::ValidateLevel(currentRecord->document, currentRecord->file);
        std::cout << "[LoadLevel] Validated level: " << label << std::endl;
    }
    catch (const FileSystem::Validity& validity)
    {
        std::cout << "Invalid element found: [" << validity.name << "]" << std::endl;
        std::cout << "Switching to the error level" << std::endl;
        DebugSystem::WriteLogLine("LoadLevel : " + LevelsFolder + currentRecord->file + ".xml has no usable " +
                                  validity.name + "; the error level is loaded instead");
        // Only the record moves to the error level. currentLabel keeps the requested label, so
        // GetCurrentLevelFileName still gives the requested level's file.
        currentRecord = &levelTable.at("ErrorLevel");
    }

    // The old objects live on until EarlyUpdate, so code that belongs to one of them can call
    // LoadLevel and return normally. Of two calls before that, the later decides the level and a
    // single switch follows.
    switchPending = true;
    if (switchRequestedHook)
        switchRequestedHook();
    CreateLoadingPicture();
}

void LevelManagerSystem::CreateLoadingPicture()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    GameObject* loading = objects->CreateObject("NowLoading", Vector2{0.0f, 0.0f}, nullptr);
    loading->notSaved = true; // the switch's own, gone with the old level
    // Without a graphics service there is nothing to draw the picture with.
    if (GraphicsSystem::Get() == nullptr)
        return;
    UIRenderer* picture = loading->AddComponent<UIRenderer>();
    picture->SetTexture(true, true, LoadingPicture, 1.0f, 1.0f);
    picture->SetLayer(105);
    picture->sprite.SortDrawList();
}

void LevelManagerSystem::EarlyUpdate()
{
    if (!switchPending)
        return;
    // One extra frame so the loading picture shows while the level builds.
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        graphics->BeginFrame();
        graphics->Update();
        graphics->SwapBuffers();
    }
    SwitchLevel();
}

void LevelManagerSystem::SwitchLevel()
{
    // Must come before the load: the reset empties the scene and would take the new objects with
    // it.
    ResetSystemsAndViews();
    if (currentRecord != nullptr)
    {
        const XmlLookup::SourceScope source(LevelsFolder + currentRecord->file + ".xml");
        FileSystem::LoadLevelObjects(currentRecord->document);
    }
    // Sorted once here, when the level's objects are all in place.
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->SortWorldList();
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->SortStaticColliders();
    // Cleared only after a complete load, so an exception on the way leaves the switch pending. It
    // is cleared before the set-up hook runs, so a LoadLevel call made from that hook stays
    // pending for the next EarlyUpdate.
    switchPending = false;
    SetUpLevelServices();
}

void LevelManagerSystem::SetUpLevelServices()
{
    // The reset emptied the subscriptions, the menus and every object.
    SubscribeControllerMessages();
    if (levelSetUpHook)
        levelSetUpHook();
    WindowSystem::CreateCursor();
}

void LevelManagerSystem::SetSwitchRequestedHook(std::function<void()> hook) { switchRequestedHook = std::move(hook); }

void LevelManagerSystem::SetLevelSetUpHook(std::function<void()> hook) { levelSetUpHook = std::move(hook); }

void LevelManagerSystem::ResetSystemsAndViews()
{
    if (Engine* engine = Engine::Get())
        engine->ResetSystems();
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        graphics->ResetViewsAndBackground();
        graphics->ResetPlayerViews();
    }
}

// Needs a label that is in the table, as Initialize and LoadLevel ensure: operator[] would insert
// an empty record for an unknown one.
std::string LevelManagerSystem::GetCurrentLevelFileName() { return levelTable[currentLabel].file; }

// ---- Controller and focus messages ----

void LevelManagerSystem::OnControllerMessage(Message message)
{
    // Event 1 turns window input off and passes true to PauseBGM, and event 2 undoes both. Event 0
    // is only reported, and other values are ignored.
    switch (ReadPayload<ControllerPayload>(message).event)
    {
    case 0:
        std::cout << "Controller unplugged" << std::endl;
        break;
    case 1:
        windowInputEnabled = false;
        if (AudioSystem* audio = AudioSystem::Get())
            audio->PauseBGM(true);
        break;
    case 2:
        windowInputEnabled = true;
        if (AudioSystem* audio = AudioSystem::Get())
            audio->PauseBGM(false);
        break;
    default:
        break;
    }
}

int LevelManagerSystem::SubscribeControllerMessages()
{
    // The handler captures a plain this, so a weak_ptr to lifetime goes with it: it can expire
    // along with this object and does not keep anything alive itself.
    return Messaging::Subscribe(
        MessageType::Controller, [this](Message message) { OnControllerMessage(message); },
        std::weak_ptr<const void>(lifetime));
}
