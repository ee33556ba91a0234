// The object's editor panel, drawn headless, and its text fields.
#include "SceneTestSupport.h"

#include <imgui.h>

namespace
{
// An ImGui frame without a renderer: enough to draw panels into.
class InspectorTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.Fonts->Build();
    }
    void TearDown() override { ImGui::DestroyContext(); }
    void Draw(GameObject* object)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        object->Inspect();
        ImGui::End();
        ImGui::EndFrame();
    }
};

// A component whose class cannot leave its object.
struct Fixed : Component
{
    explicit Fixed(GameObject* owner) : Component(owner, "Fixed") {}
    Component* Clone(GameObject*) override { return nullptr; }
    void Serialize(tinyxml2::XMLDocument&, tinyxml2::XMLNode*) override {}
    void Deserialize(tinyxml2::XMLElement*) override {}
};
struct Removable : Recorder
{
    explicit Removable(GameObject* owner) : Recorder(owner, "Removable") {}
    void RemoveFromOwner() override { owner->RemoveBehaviour<Removable>(); }
};
} // namespace

TEST_F(InspectorTest, ClosedHeadersRemoveOneComponentPerFrame)
{
    struct Second : CountedComponent
    {
        using CountedComponent::CountedComponent;
        void RemoveFromOwner() override { owner->RemoveComponent<Second>(); }
    };
    GameObject* object = manager.CreateObject("o");
    object->AddComponent<Fixed>();
    object->AddComponent<CountedComponent>();
    object->AddComponent<Second>();
    object->AddBehaviour<Removable>();
    object->AddBehaviour<RecorderB>();
    for (Component* component : object->GetComponents())
        component->editorOpen = false;
    for (ScriptableBehaviour* behaviour : object->GetBehaviours())
        behaviour->editorOpen = false;

    // Fixed cannot go: it stays, shown again, and the next one is taken.
    Draw(object);
    EXPECT_EQ(object->GetComponents().size(), 3u);
    EXPECT_TRUE(object->GetComponent<Fixed>()->editorOpen);
    // Behaviours likewise, one a frame, deleted at the end of the panel.
    EXPECT_EQ(object->GetBehaviour<Removable>(), nullptr);
    ASSERT_NE(object->GetBehaviour<RecorderB>(), nullptr);
    Draw(object);
    EXPECT_EQ(object->GetComponents().size(), 2u);
    ASSERT_NE(object->GetBehaviour<RecorderB>(), nullptr);
    EXPECT_TRUE(object->GetBehaviour<RecorderB>()->editorOpen);
    Draw(object);
    ASSERT_EQ(object->GetComponents().size(), 1u);
    EXPECT_EQ(object->GetComponents()[0]->name, "Fixed");
}

TEST_F(InspectorTest, NamesLongerThanTheTextFieldsAreCut)
{
    GameObject* object = manager.CreateObject(std::string(400, 'n'));
    object->tag = std::string(300, 't');
    object->FillEditorBuffers();
    EXPECT_EQ(std::string(object->nameBuffer), std::string(GameObject::EditBufferSize - 1, 'n'));
    EXPECT_EQ(std::string(object->tagBuffer), std::string(GameObject::EditBufferSize - 1, 't'));
    // The panel writes the fields back, cut.
    Draw(object);
    EXPECT_EQ(object->name.size(), GameObject::EditBufferSize - 1);
    EXPECT_EQ(object->tag.size(), GameObject::EditBufferSize - 1);

    object->name = "Short";
    object->tag.clear();
    object->FillEditorBuffers();
    EXPECT_STREQ(object->nameBuffer, "Short");
    EXPECT_STREQ(object->tagBuffer, "");
}
