#pragma once
// The stored form of a behaviour made by name, as a list of keys and values,
// for the tests of the gameplay behaviours' keys and their defaults.
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <utility>
#include <vector>

namespace stored_keys
{
using Values = std::vector<std::pair<std::string, float>>;

// What Serialize writes, in order, each value read back as a float.
inline Values Written(ScriptableBehaviour* behaviour)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Behavior");
    document.InsertEndChild(root);
    behaviour->Serialize(document, root);
    Values values;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
    {
        float value = 0.0f;
        EXPECT_TRUE(ScanFloat(e->GetText(), value)) << e->Name();
        values.emplace_back(e->Name(), value);
    }
    return values;
}

// Reads the given keys into the behaviour.
inline void Read(ScriptableBehaviour* behaviour, const Values& values)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Behavior");
    document.InsertEndChild(root);
    for (const auto& [key, value] : values)
    {
        tinyxml2::XMLElement* element = document.NewElement(key.c_str());
        element->SetText(std::to_string(value).c_str());
        root->InsertEndChild(element);
    }
    behaviour->Deserialize(root);
}

// A behaviour made through the factory on an object of its own: the keys
// come out in order with their defaults, a file's values go in and out
// again, and a key the file leaves out keeps its default.
inline void ExpectStoredForm(const std::string& name, const Values& defaults)
{
    SCOPED_TRACE(name);
    BehaviourFactory::Creator create = BehaviourFactory::Find(name);
    ASSERT_NE(create, nullptr);
    GameObject fresh("fresh"), loaded("loaded");
    ScriptableBehaviour* made = create(&fresh);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, name);
    EXPECT_EQ(Written(made), defaults);

    EXPECT_EQ(Written(made), defaults);
    if (defaults.empty())
        return;

    // Whole numbers, so integer keys take them too.
    Values file = defaults;
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i].second = static_cast<float>(i) + 10.0f;
    Values partial(file.begin() + 1, file.end());
    ScriptableBehaviour* read = create(&loaded);
    Read(read, partial);
    Values expected = file;
    expected.front().second = defaults.front().second;
    EXPECT_EQ(Written(read), expected);
}
} // namespace stored_keys
