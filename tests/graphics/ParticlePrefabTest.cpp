// Emitters on prefab templates and their copies, through the real prefab and
// level files written to a temporary folder: instantiation, saving and level
// resets leave no emitter holding a freed particle object.
#include "ParticleTestSupport.h"

#include "graphics/SpriteRenderer.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace particletest;

namespace
{
constexpr float dt = 0.25f;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ParticlePrefabTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        files = std::make_unique<FileSystem>();
        savedPrefabs = PrefabsFolder;
        savedLevels = LevelsFolder;
        PrefabsFolder = (folder / "Prefabs").string() + "/";
        LevelsFolder = (folder / "Levels").string() + "/";
        std::filesystem::create_directories(PrefabsFolder);
        std::filesystem::create_directories(LevelsFolder);
        ObjectManager::SetCloneFunction(&FileSystem::CloneGameObject);
        ObjectManager::SetPrefabLoader(&FileSystem::LoadPrefab);
    }

    void TearDown() override
    {
        // The object manager ends here: a reset, then the templates go.
        ParticleTest::TearDown();
        EXPECT_TRUE(ParticleEmitter::Emitters().empty());
        PrefabsFolder = savedPrefabs;
        LevelsFolder = savedLevels;
        files.reset();
    }

    GameObject* Sparkler(unsigned count)
    {
        GameObject* object = SceneObject("Sparkler", {1.0f, 0.0f});
        ParticleEmitter* emitter = object->AddComponent<ParticleEmitter>();
        emitter->emissionCount_ = count;
        emitter->lifeTime_ = 5.0f;
        emitter->SetColour(1.0f, 0.5f, 0.0f, 1.0f);
        return object;
    }

    ParticleEmitter* TemplateEmitter() const
    {
        if (manager->GetPrefabs().empty())
            return nullptr;
        return manager->GetPrefabs().front().templateObject->GetComponent<ParticleEmitter>();
    }

    std::unique_ptr<FileSystem> files;
    std::string savedPrefabs;
    std::string savedLevels;
};
} // namespace

TEST_F(ParticlePrefabTest, ATemplateEmitterSurvivesInstancesSavesAndLevelResets)
{
    ASSERT_TRUE(FileSystem::SavePrefab("Sparkler", Sparkler(3)));
    const std::string file = ReadFile(folder / "Prefabs" / "Sparkler.xml");
    EXPECT_NE(file.find("<Name>ParticleEmitter</Name>"), std::string::npos);
    EXPECT_NE(file.find("<emissionCount_>3</emissionCount_>"), std::string::npos);
    EXPECT_EQ(file.find("##Particle"), std::string::npos) << "particle objects are not part of the prefab";
    manager->ResetSystem(); // the level ends

    GameObject* instance = manager->Instantiate("Sparkler", {2.0f, 0.0f});
    ASSERT_NE(instance, nullptr);
    ParticleEmitter* templateEmitter = TemplateEmitter();
    ASSERT_NE(templateEmitter, nullptr);
    ParticleEmitter* emitter = instance->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_NE(emitter, templateEmitter);
    EXPECT_EQ(emitter->emissionCount_, 3);
    EXPECT_FLOAT_EQ(emitter->particleColour[1], 0.5f);
    EXPECT_NE(emitter->GetParticles()[0].object, templateEmitter->GetParticles()[0].object);

    instance->active = true; // instances start off, like their template
    Frame(dt);
    Frame(dt);
    EXPECT_EQ(emitter->LiveCount(), 6u);
    for (const Particle* p : Live(emitter))
        EXPECT_LT(Distance(PositionOf(p), {2.0f, 0.0f}), 0.6f);
    EXPECT_FALSE(templateEmitter->IsStarted()) << "a template is never driven";

    ASSERT_TRUE(FileSystem::SaveLevel("Sparks"));
    const std::string level = ReadFile(folder / "Levels" / "Sparks.xml");
    EXPECT_NE(level.find("Sparkler(Clone)"), std::string::npos);
    EXPECT_EQ(level.find("##Particle"), std::string::npos);

    // The next level switch frees every scene object, the template's particle
    // objects among them; the template stays.
    manager->ResetSystem();
    ASSERT_EQ(TemplateEmitter(), templateEmitter);
    for (const Particle& p : templateEmitter->GetParticles())
    {
        EXPECT_EQ(p.object, nullptr);
        EXPECT_EQ(p.sprite, nullptr);
    }

    // The new level's objects take the freed memory; dropping the template
    // (the prefab is saved again) must not reach them.
    std::vector<GameObject*> bystanders;
    for (int i = 0; i < 600; ++i)
        bystanders.push_back(SceneObject("Bystander"));
    ASSERT_TRUE(FileSystem::SavePrefab("Sparkler", Sparkler(4)));
    EXPECT_TRUE(manager->GetPrefabs().empty());
    EXPECT_TRUE(manager->GetDestroyQueue().empty()) << "the dropped template destroyed nothing of the new level";
    for (GameObject* bystander : bystanders)
        EXPECT_FALSE(bystander->destroyQueued);

    // The saved form is read into a fresh template; its copies emit.
    GameObject* second = manager->Instantiate("Sparkler");
    ASSERT_NE(second, nullptr);
    second->active = true;
    Frame(dt);
    EXPECT_EQ(second->GetComponent<ParticleEmitter>()->LiveCount(), 4u);
    manager->Update();
    manager->ResetSystem();
    // TearDown ends the object manager: a reset, then the template, whose
    // particle objects that reset has freed.
}

TEST_F(ParticlePrefabTest, ACopyOfALiveEmitterHasItsOwnPoolAndDiesWithItsObject)
{
    GameObject* original = Sparkler(2);
    Frame(dt);
    GameObject* copy = manager->CloneObject(original);
    ASSERT_NE(copy, nullptr);
    ParticleEmitter* copied = copy->GetComponent<ParticleEmitter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetParticles().size(), 256u);
    EXPECT_EQ(copied->LiveCount(), 0u) << "live particles are not copied";
    EXPECT_FALSE(copied->IsStarted());
    Frame(dt);
    EXPECT_EQ(copied->LiveCount(), 2u);

    manager->Destroy(copy);
    manager->Update();
    EXPECT_EQ(ParticleEmitter::Emitters().size(), 1u);
    EXPECT_TRUE(manager->GetDestroyQueue().empty());
    std::size_t particleObjects = 0;
    for (GameObject* object : manager->GetInitializedObjects())
        particleObjects += object->name == "##Particle";
    EXPECT_EQ(particleObjects, 256u) << "only the original's pool is left";
}
