/*
 * Implements the component that ties a menu's root object to its background and title pictures.
 * Construction makes both as children of the owner and leaves them inactive; destruction reports
 * to MenuSystem, which drops the pointers it holds. One stored-field table serves both saving and
 * loading, so the two stay in step.
 */
#include "menus/Menu.h"

#include "graphics/UIRenderer.h"
#include "menus/MenuSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

namespace
{
// Not in the inspector, and a clone starts from the defaults.
const StoredField<Menu> storedFields[] = {
    {"canBeClosed", nullptr, &Menu::canBeClosed},
};

// Without an object manager, renderer is left as it was, which is why the constructor tests its
// still-null members before using them.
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
        // The draw list is sorted after the layer changes, since the layer decides the order.
        titleRenderer->SetLayer(50);
        titleRenderer->sprite.SortDrawList();
        titleRenderer->active = false;
    }
}

Menu::~Menu() { MenuSystem::ForgetMenu(this); }

// The constructor makes new picture children under newOwner, so the two menus share no objects.
Component* Menu::Clone(GameObject* newOwner) { return new Menu(newOwner); }

void Menu::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void Menu::Deserialize(tinyxml2::XMLElement* element)
{
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    ReadStoredFields(storedFields, *this, element);
}
