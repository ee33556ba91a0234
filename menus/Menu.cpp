#include "menus/Menu.h"

#include "graphics/UIRenderer.h"
#include "menus/MenuSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/XmlValues.h"

namespace
{
GameObject* MakePictureObject(GameObject* menuObject, const char* suffix, UIRenderer*& renderer)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    GameObject* object = objects->CreateObject(menuObject->name + suffix, Vector2{0.0f, 0.0f}, menuObject);
    renderer = object->AddComponent<UIRenderer>();
    return object;
}
}

Menu::Menu(GameObject* owner) : Component(owner, "Menu")
{
    backgroundObject = MakePictureObject(owner, " [Background]", backgroundRenderer);
    if (backgroundRenderer != nullptr)
        backgroundRenderer->active = false;
    titleObject = MakePictureObject(owner, " [Title]", titleRenderer);
    if (titleRenderer != nullptr)
    {
        titleRenderer->SetLayer(50);
        titleRenderer->sprite.SortDrawList();
        titleRenderer->active = false;
    }
}

Menu::~Menu() { MenuSystem::ForgetMenu(this); }

Component* Menu::Clone(GameObject* newOwner) { return new Menu(newOwner); }

void Menu::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "canBeClosed", canBeClosed);
}

void Menu::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlBool(element, "Active", active);
    ReadXmlBool(element, "canBeClosed", canBeClosed);
}
