#pragma once
// The stored form of a behaviour made by name, as a list of keys and values,
// for the tests of the gameplay behaviours' keys and their defaults.
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>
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
// A key as the file holds it: the text of a set value and of the default.
struct Key
{
    std::string key;
    std::string value;
    std::string fallback;
};

// What Serialize writes, in order, as key and text.
inline std::vector<std::pair<std::string, std::string>> WrittenTexts(ScriptableBehaviour* behaviour)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Behavior");
    document.InsertEndChild(root);
    behaviour->Serialize(document, root);
    std::vector<std::pair<std::string, std::string>> texts;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        texts.emplace_back(e->Name(), e->GetText() != nullptr ? e->GetText() : "");
    return texts;
}

// What Serialize writes, in order, as "key=text" lines.
inline std::vector<std::string> WrittenLines(ScriptableBehaviour* behaviour)
{
    std::vector<std::string> lines;
    for (const auto& [key, text] : WrittenTexts(behaviour))
        lines.push_back(key + "=" + text);
    return lines;
}

// A behaviour made by name writes its keys in order with their defaults, and
// with its fields set by set, the set values; those texts read into a fresh
// one are written again unchanged, and a file without one of the keys leaves
// that key at its default. Texts keep keys of any type: booleans are words.
inline void ExpectSetValuesRoundTrip(const std::string& name, const std::function<void(ScriptableBehaviour*)>& set,
                                     const std::vector<Key>& keys)
{
    SCOPED_TRACE(name);
    BehaviourFactory::Creator create = BehaviourFactory::Find(name);
    ASSERT_NE(create, nullptr);
    std::vector<std::pair<std::string, std::string>> defaults, values;
    for (const Key& key : keys)
    {
        ASSERT_NE(key.value, key.fallback) << key.key << ": a set value the default could pass for";
        defaults.emplace_back(key.key, key.fallback);
        values.emplace_back(key.key, key.value);
    }
    GameObject host("host");
    ScriptableBehaviour* made = create(&host);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(WrittenTexts(made), defaults);
    set(made);
    EXPECT_EQ(WrittenTexts(made), values);

    // Read back whole, then with each key left out in turn.
    for (std::size_t missing = 0; missing <= keys.size(); ++missing)
    {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* root = document.NewElement("Behavior");
        document.InsertEndChild(root);
        std::vector<std::pair<std::string, std::string>> expected = values;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            if (i == missing)
            {
                expected[i].second = keys[i].fallback;
                continue;
            }
            tinyxml2::XMLElement* element = document.NewElement(keys[i].key.c_str());
            element->SetText(keys[i].value.c_str());
            root->InsertEndChild(element);
        }
        GameObject loaded("loaded");
        ScriptableBehaviour* read = create(&loaded);
        read->Deserialize(root);
        EXPECT_EQ(WrittenTexts(read), expected)
            << (missing < keys.size() ? "without " + keys[missing].key : std::string("all keys"));
    }
}
} // namespace stored_keys
