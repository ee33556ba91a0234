// The text component: where it draws in screen and world placement, per-line
// alignment and wrapping, colour and layer, when it draws nothing, its text
// buffer, its stored form and its factory entry.
#include "TextTestSupport.h"

#include "scene/ComponentFactory.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

using namespace gfxtest;
using namespace texttest;

namespace
{
constexpr float W = static_cast<float>(testWindowWidth);
constexpr float H = static_cast<float>(testWindowHeight);
// At this size screen text is drawn at the glyphs' own 48 px in the
// 320 x 180 test window: 288 / 48 x 320 / 1920 = 1.
constexpr float unitSize = 288.0f;

float LineWidth(const std::string& text)
{
    GlyphList glyphs;
    FontSystem::BuildGlyphList(text, glyphs);
    return TextLayout::TotalWidth(glyphs, 1.0f);
}

Box Union(const Box& a, const Box& b)
{
    return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top),
            std::max(a.bottom, b.bottom)};
}

bool InList(const std::vector<RenderingBase*>& list, const RenderingBase* entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}
}

// Screen text at offset (0.5, 0.25) units: 50 x 25 pixels of the 1920 x 1080
// frame from the centre, hanging half its font size below that point.
TEST_F(TextTest, ScreenTextLandsAtItsOffsetForEachAlignment)
{
    TextRenderer* text = MakeText("HIH", unitSize, {0.5f, 0.25f});
    const float X = W / 2.0f + W * 50.0f / 1920.0f;
    const float Y = H / 2.0f + H * (25.0f - unitSize / 2.0f) / 1080.0f;
    for (std::uint8_t alignment : {0, 1, 2})
    {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        text->alignment = alignment;
        DrawLists();
        EXPECT_COVERS(ReadCoverage(),
                      RunBox("HIH", TextLayout::AlignedStart(X, LineWidth("HIH"), alignment), Y, 1, 1,
                             testWindowHeight));
    }
}

// Centred lines of different length are each centred on their own width.
TEST_F(TextTest, EachLineIsAlignedOnItsOwn)
{
    TextRenderer* text = MakeText("HHH\nI", unitSize);
    text->alignment = 1;
    DrawLists();
    const float Y = H / 2.0f - H * (unitSize / 2.0f) / 1080.0f;
    const Box first = RunBox("HHH", W / 2.0f - LineWidth("HHH") / 2.0f, Y, 1, 1, testWindowHeight);
    const Box second = RunBox("I", W / 2.0f - LineWidth("I") / 2.0f, Y - 48.0f, 1, 1, testWindowHeight);
    const Coverage c = ReadCoverage();
    EXPECT_COVERS(c, Union(first, second));
    // The I stands under the middle of the first line, not at its start.
    EXPECT_GT(second.left, first.left + 20.0f);
}

// A box one pixel wider than "HH " breaks "HH HH" before the second space:
// the second line starts with that space, one line lower.
TEST_F(TextTest, WrappingBreaksBeforeTheLastSpaceInTheBox)
{
    TextRenderer* text = MakeText("HH HH", unitSize);
    text->boundingBox = {LineWidth("HH ") + 1.0f, 0.0f};
    text->offset = {-1.0f, 0.0f};
    DrawLists();
    const float X = W / 2.0f - W * 100.0f / 1920.0f;
    const float Y = H / 2.0f - H * (unitSize / 2.0f) / 1080.0f;
    EXPECT_COVERS(ReadCoverage(), Union(RunBox("HH", X, Y, 1, 1, testWindowHeight),
                                        RunBox(" HH", X, Y - 48.0f, 1, 1, testWindowHeight)));
}

// World text follows its owner and the view, and zooms with the view.
TEST_F(TextTest, WorldTextFollowsItsOwnerAndTheView)
{
    // At its base size the view keeps the text at its font size, as sprites
    // keep theirs: a world text of the glyph table's size draws one to one.
    const float fontSize = unitSize;
    struct Case
    {
        Vector2 owner;
        Vector2 view;
        float expectedX;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}, W / 2.0f},
        {{3.0f, 0.0f}, {0.0f, 0.0f}, W / 2.0f + W * 300.0f / 1920.0f},
        {{3.0f, 0.0f}, {300.0f, 0.0f}, W / 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("owner x " + std::to_string(c.owner.x) + ", view x " + std::to_string(c.view.x));
        objects.clear();
        auto* text = MakeObject("world", c.owner)->AddComponent<TextRenderer>();
        text->fontSize = fontSize;
        text->fontColour[0] = text->fontColour[1] = text->fontColour[2] = 1.0f;
        text->SetText("HI");
        graphics->views.views[0].position = c.view;
        DrawLists();
        const float Y = H / 2.0f - H * (fontSize / 2.0f) / 1080.0f;
        EXPECT_COVERS(ReadCoverage(), RunBox("HI", c.expectedX, Y, 1, 1, testWindowHeight));
    }
    // Zoomed out to twice the view size, the text is half as large.
    objects.clear();
    auto* text = MakeObject("world")->AddComponent<TextRenderer>();
    text->fontSize = fontSize;
    text->fontColour[0] = 1.0f;
    text->SetText("H");
    graphics->views.views[0].position = {0.0f, 0.0f};
    graphics->views.views[0].size = {1920.0f, 1080.0f};
    DrawLists();
    const Coverage c = ReadCoverage();
    const Glyph* h = FontSystem::FindGlyph('H');
    EXPECT_NEAR(c.bottom - c.top + 1, h->rows / 2.0f, 2.0f);
}

// Text takes its colour; of two texts in the same place the higher layer
// shows, and a new layer re-sorts the list that holds the text.
TEST_F(TextTest, ColourAndLayerApply)
{
    TextRenderer* red = MakeText("H", unitSize);
    TextRenderer* green = MakeText("H", unitSize);
    red->fontColour[1] = red->fontColour[2] = 0.0f;
    green->fontColour[0] = green->fontColour[2] = 0.0f;
    red->textType = green->textType = TextRenderer::UIText;
    graphics->MoveToUIList(&red->entry);
    graphics->MoveToUIList(&green->entry);
    red->SetLayer(5);
    green->SetLayer(1);
    EXPECT_EQ(graphics->UIList().back(), &red->entry);
    DrawLists();
    EXPECT_TRUE(Near(ReadCoverage().brightest, gfxtest::red)) << Describe(ReadCoverage().brightest);
    green->SetLayer(9);
    EXPECT_EQ(graphics->UIList().back(), &green->entry);
    DrawLists();
    EXPECT_TRUE(Near(ReadCoverage().brightest, gfxtest::green)) << Describe(ReadCoverage().brightest);
    EXPECT_TRUE(graphics->WorldList().empty());
}

TEST_F(TextTest, TextsThatDrawNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(TextRenderer*)> change;
    };
    const Case cases[] = {
        {"a new component without text", [](TextRenderer* t) { t->SetText(""); }},
        {"an inactive component", [](TextRenderer* t) { t->active = false; }},
        {"an inactive owner", [](TextRenderer* t) { t->owner->active = false; }},
        {"camera 2 with one view", [](TextRenderer* t) { t->camera = 2; }},
    };
    for (const Case& c : cases)
    {
        objects.clear();
        TextRenderer* text = MakeText("HI", unitSize);
        c.change(text);
        GraphicsSystem::drawCalls = 0;
        DrawLists();
        EXPECT_EQ(GraphicsSystem::drawCalls, 0u) << c.name;
        EXPECT_EQ(ReadCoverage().count, 0) << c.name;
    }
    // Camera 1 draws once its view exists.
    objects.clear();
    TextRenderer* text = MakeText("HI", unitSize);
    text->camera = 1;
    graphics->views.SetSplitScreen(2);
    DrawLists();
    EXPECT_GT(ReadCoverage().count, 0);
}

TEST_F(TextTest, TextBufferKeepsAtMost255Characters)
{
    TextRenderer* text = MakeText("", unitSize);
    EXPECT_TRUE(text->glyphs.empty());
    struct Case
    {
        std::size_t length;
        std::size_t kept;
    };
    for (const Case c : {Case{255, 255}, Case{256, 255}, Case{1000, 255}, Case{3, 3}})
    {
        text->SetText(std::string(c.length, 'x'));
        EXPECT_EQ(std::string(text->GetText()), std::string(c.kept, 'x')) << c.length;
        EXPECT_EQ(text->glyphs.size(), c.kept) << c.length;
    }
    // The buffer handed back to itself, as the inspector does.
    text->SetText("abc");
    text->SetText(text->textField);
    EXPECT_STREQ(text->GetText(), "abc");
}

// A character outside the font is drawn as '?': logged once per text, not
// every time the same text is set again.
TEST_F(TextTest, UnknownCharactersAreQuestionMarksLoggedOncePerText)
{
    TextRenderer* text = MakeText("", unitSize);
    testing::internal::CaptureStdout();
    text->SetText("caf\xe9");
    text->SetText("caf\xe9");
    text->SetText("na\xefve");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(text->glyphs.size(), 5u);
    EXPECT_EQ(text->glyphs[2]->code, '?');
    std::size_t lines = 0;
    for (std::size_t at = out.find("TextRenderer::SetText"); at != std::string::npos;
         at = out.find("TextRenderer::SetText", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << out;
    EXPECT_STREQ(text->GetText(), "na\xefve") << "the buffer keeps what was given";
}

// ---- Stored form ----

TEST_F(TextTest, StoredFormRoundTrips)
{
    TextRenderer* source = MakeText("", 30.0f);
    // Longer than 31 characters, with a space at position 40.
    const std::string long_text = std::string(40, 'a') + " " + std::string(20, 'b');
    source->SetText(long_text);
    source->boundingBox = {300.0f, 7.0f};
    source->offset = {1.5f, -2.25f};
    source->drawMode = TextRenderer::ScreenPosition;
    source->textType = TextRenderer::UIText;
    source->alignment = 2;
    source->fontColour[0] = 0.25f;
    source->fontColour[3] = 0.5f;
    source->camera = -2;
    source->SetLayer(42);
    std::snprintf(source->fontType, sizeof(source->fontType), "%s", "Digital_Bold");
    source->fontName = "Digital_Bold";
    source->active = false;

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Component");
    document.InsertEndChild(root);
    WriteXmlElement(document, root, "Active", source->active);
    source->Serialize(document, root);
    // The keys in their order.
    std::vector<std::string> keys;
    for (auto* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        keys.push_back(e->Name());
    EXPECT_EQ(keys, (std::vector<std::string>{"Active", "boundingBox", "offset_", "drawMode_", "textType_",
                                               "fontSize_", "alignment_", "fontColour_", "camera_", "font_",
                                               "TextField", "FontType", "layer"}));

    TextRenderer* copy = MakeObject("copy")->AddComponent<TextRenderer>();
    ASSERT_TRUE(InList(graphics->WorldList(), &copy->entry));
    copy->Deserialize(root);
    EXPECT_STREQ(copy->GetText(), long_text.c_str());
    EXPECT_EQ(copy->glyphs.size(), long_text.size());
    EXPECT_EQ(copy->boundingBox, source->boundingBox);
    EXPECT_EQ(copy->offset, source->offset);
    EXPECT_EQ(copy->drawMode, TextRenderer::ScreenPosition);
    EXPECT_EQ(copy->alignment, 2);
    EXPECT_FLOAT_EQ(copy->fontSize, 30.0f);
    EXPECT_FLOAT_EQ(copy->fontColour[0], 0.25f);
    EXPECT_FLOAT_EQ(copy->fontColour[3], 0.5f);
    EXPECT_EQ(copy->camera, -2);
    EXPECT_EQ(copy->GetLayer(), 42);
    EXPECT_EQ(copy->layerCopy, 42);
    EXPECT_EQ(copy->fontName, "Digital_Bold");
    EXPECT_FALSE(copy->active);
    // UI text is in the UI list after loading, and only there.
    EXPECT_TRUE(InList(graphics->UIList(), &copy->entry));
    EXPECT_FALSE(InList(graphics->WorldList(), &copy->entry));
}

TEST_F(TextTest, StoredFormEdges)
{
    TextRenderer* source = MakeText("hello", 48.0f);
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Component");
    document.InsertEndChild(root);
    source->Serialize(document, root);
    EXPECT_STREQ(root->FirstChildElement("font_")->GetText(), "NULL");

    TextRenderer* copy = MakeObject("copy")->AddComponent<TextRenderer>();
    copy->Deserialize(root);
    EXPECT_EQ(copy->fontName, "NULL") << "an empty name reads back as NULL";
    EXPECT_TRUE(InList(graphics->WorldList(), &copy->entry)) << "sprite text stays in the world list";
    EXPECT_FALSE(InList(graphics->UIList(), &copy->entry));

    // A stored text of 256 non-zero bytes: the buffer stays terminated.
    tinyxml2::XMLElement* field = root->FirstChildElement("TextField");
    field->SetAttribute("Size", 256);
    for (int i = 0; i < 256; ++i)
        field->SetAttribute(IndexedName("elem", i).c_str(), 'z');
    TextRenderer* full = MakeObject("full")->AddComponent<TextRenderer>();
    full->Deserialize(root);
    EXPECT_EQ(std::string(full->GetText()), std::string(255, 'z'));
    EXPECT_EQ(full->glyphs.size(), 255u);
}

TEST_F(TextTest, FactoryMakesTheComponentAndDestructionLeavesTheLists)
{
    ComponentFactory::Creator create = ComponentFactory::Find("TextRenderer");
    ASSERT_NE(create, nullptr);
    GameObject* object = MakeObject("made");
    Component* made = create(object);
    ASSERT_NE(dynamic_cast<TextRenderer*>(made), nullptr);
    EXPECT_EQ(made->name, "TextRenderer");
    EXPECT_EQ(create(object), made) << "get or add";
    EXPECT_EQ(made->Clone(object), nullptr);
    auto* text = static_cast<TextRenderer*>(made);
    EXPECT_EQ(text->entry.kind, RenderingBase::Text);
    graphics->MoveToUIList(&text->entry);
    text->RemoveFromOwner();
    EXPECT_EQ(object->GetComponent<TextRenderer>(), nullptr);
    EXPECT_TRUE(graphics->UIList().empty());
    EXPECT_TRUE(graphics->WorldList().empty());
}

// The inspector, drawn headless: a new layer re-sorts only the list that
// holds the text, and the panel keeps the glyphs in step with the buffer.
TEST_F(TextTest, InspectorLayerSortsOnlyItsOwnList)
{
    CreateGuiContext();
    auto inspect = [](TextRenderer* text) {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        text->Inspect();
        ImGui::End();
        ImGui::EndFrame();
    };

    TextRenderer* world = MakeText("w", 48.0f);
    TextRenderer* other = MakeText("o", 48.0f);
    other->SetLayer(3);
    // Two UI texts left out of layer order on purpose.
    TextRenderer* uiHigh = MakeText("u", 48.0f);
    TextRenderer* uiLow = MakeText("v", 48.0f);
    graphics->MoveToUIList(&uiHigh->entry);
    graphics->MoveToUIList(&uiLow->entry);
    uiHigh->entry.layer = 9;
    uiLow->entry.layer = 1;

    world->layerCopy = 7;
    inspect(world);
    EXPECT_EQ(world->GetLayer(), 7);
    EXPECT_EQ(graphics->WorldList().back(), &world->entry) << "the world list is sorted";
    EXPECT_EQ(graphics->UIList().front(), &uiHigh->entry) << "the UI list is left as it was";

    std::snprintf(world->textField, sizeof(world->textField), "%s", "typed");
    inspect(world);
    EXPECT_EQ(world->glyphs.size(), 5u);
    ImGui::DestroyContext();
}

// While the editor viewport is on, text is drawn once, through the editor
// view and clipped to the editor panel, whatever its camera says.
TEST_F(TextTest, EditorViewportDrawsTextOnceInsideThePanel)
{
    TextRenderer* text = MakeText("HHHHHHHHHHHHHHHHHHHH", unitSize);
    text->camera = 2;
    graphics->views.editorViewport = true;
    GraphicsSystem::drawCalls = 0;
    DrawLists();
    const Coverage c = ReadCoverage();
    ASSERT_GT(c.count, 0);
    EXPECT_EQ(GraphicsSystem::drawCalls, 20u);
    const ScissorRect panel =
        SplitScreenViews::ScissorFor(SplitScreenViews::EditorPanelScissor, 1, testWindowWidth, testWindowHeight);
    EXPECT_GE(c.left, panel.x);
    EXPECT_LT(c.right, panel.x + panel.width);
    EXPECT_GE(c.top, testWindowHeight - panel.y - panel.height);
    EXPECT_LT(c.bottom, testWindowHeight - panel.y);
}
