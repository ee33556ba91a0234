// The editor panels of the emitter and the renderer inside a GUI frame: the
// emitter's working copies are checked and applied in their order, the
// renderer's capacity follows its field.
#include "ParticleTestSupport.h"

#include <imgui.h>

using namespace particletest;

namespace
{
// Puts a GUI context around each particle test, because Inspect builds its widgets with ImGui
// calls and those need a current context.
class ParticleInspectorTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        gfxtest::CreateGuiContext();
    }

    void TearDown() override
    {
        // The context goes before the base fixture takes down what it built first, so the two
        // layers end in reverse order.
        ImGui::DestroyContext();
        ParticleTest::TearDown();
    }

    // A template lets the emitter and the renderer share this helper through nothing but their
    // Inspect methods. Begin and End must pair up between NewFrame and Render, or ImGui's own
    // checks fail.
    template <typename Panel>
    void InspectOnce(Panel* panel)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        panel->Inspect();
        ImGui::End();
        ImGui::Render();
    }
};
} // namespace

TEST_F(ParticleInspectorTest, EmitterCopiesAreCheckedThenAppliedInOrder)
{
    ParticleEmitter* emitter = Emitter();
    InspectOnce(emitter);
    EXPECT_FLOAT_EQ(emitter->emissionRate_, 1.0f) << "untouched copies change nothing";
    EXPECT_EQ(emitter->GetParticles().size(), 256u);

    // Nine copies get a value that is refused. The end scale is refused without a message: the
    // expected text has eight lines and none for it, so only its return to 1 shows the refusal.
    emitter->copies.scaleEnd = -1.0f;
    emitter->copies.emissionRate = -1.0f;
    emitter->copies.warmUpTime = -1.0f;
    emitter->copies.lifeTime = -1.0f;
    emitter->copies.lifeTimeRange = -1.0f;
    emitter->copies.velocity = -1.0f;
    emitter->copies.velocityRange = -1.0f;
    emitter->copies.scale = 0.0f;
    emitter->copies.scaleRange = -1.0f;
    emitter->copies.emissionCount = 9;
    // The capture spans one panel pass and the comparison is exact, so it fixes both the order of
    // the checks and one message for each.
    testing::internal::CaptureStdout();
    InspectOnce(emitter);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Tried to set negative emission rate.\n"
                                                      "Tried to set negative warmup time\n"
                                                      "Tried to set negative particle life time\n"
                                                      "Tried to set negative particle life time range\n"
                                                      "Tried to set negative velocity.\n"
                                                      "Tried to set negative velocity range.\n"
                                                      "Tried to set scale to less than or equal to zero.\n"
                                                      "Tried to set negative particle scale range.\n");
    EXPECT_EQ(emitter->emissionCount_, 9) << "the count is stored as it is";
    EXPECT_FLOAT_EQ(emitter->copies.scaleEnd, 1.0f) << "a refused copy goes back to its field";
    EXPECT_FLOAT_EQ(emitter->copies.emissionRate, 1.0f);
    EXPECT_FLOAT_EQ(emitter->copies.scale, 1.0f);
    EXPECT_FLOAT_EQ(emitter->scale_, 1.0f);

    emitter->copies.lifeTime = 2.5f;
    emitter->copies.scale = 0.5f;
    emitter->copies.colour[1] = 0.25f;
    emitter->copies.colourEnd[3] = 0.0f;
    InspectOnce(emitter);
    EXPECT_FLOAT_EQ(emitter->lifeTime_, 2.5f);
    EXPECT_FLOAT_EQ(emitter->scale_, 0.5f);
    EXPECT_FLOAT_EQ(emitter->particleColour[1], 0.25f);
    // The test runs no frame, so this pool slot has its colour from the panel pass itself:
    // applying a colour reaches the particles as well as the emitter's field.
    EXPECT_FLOAT_EQ(emitter->GetParticles()[17].colour[1], 0.25f);
    EXPECT_FLOAT_EQ(emitter->particleColourEnd[3], 0.0f);
}

TEST_F(ParticleInspectorTest, RendererPanelSizesTheRingToItsField)
{
    ParticleRenderer* renderer = MakeObject("Sprayer")->AddComponent<ParticleRenderer>();
    renderer->SetEmitterType(1);
    InspectOnce(renderer);
    EXPECT_EQ(renderer->ring.size(), 50u);
    // The ring follows the field at the next panel pass. Nothing has been drawn, so no slot is
    // live.
    renderer->TotalParticle = 30;
    InspectOnce(renderer);
    EXPECT_EQ(renderer->ring.size(), 30u);
    EXPECT_EQ(renderer->liveCount, 0);
    renderer->inspectorLayer = 6;
    InspectOnce(renderer);
    EXPECT_EQ(renderer->GetLayer(), 6);
}
