/*
 * Walks the world list and then the UI list, turning each entry that shows into a rectangle in
 * window pixels, so that a later index means drawn on top. Both checks rest on that order: they
 * find the last sprite or element that covers the window and judge just the texts after it. The
 * layout check works from rectangles alone. The contrast check and the single-pixel read take
 * colours from the back buffer, so they need a current GL context and the frame still in that
 * buffer.
 */
#include "harness/DrawnFrame.h"

#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/UIRenderer.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace
{
// Below this tint alpha a sprite or text shows nothing worth reading or hiding.
constexpr float visibleAlpha = 0.05f;

// Climbs to the root, putting each parent's name in front: "Key" becomes "Page1/Key", then
// "Comic/Page1/Key". The object must not be null.
std::string PathOf(const GameObject* object)
{
    std::string path = object->name;
    for (const GameObject* up = object->transform.GetParent(); up != nullptr; up = up->transform.GetParent())
        path = up->name + "/" + path;
    return path;
}

// The window rectangle of a unit quad drawn with a sprite matrix in a view.
DrawnRect MappedRect(const Matrix3& matrix, const Vector2& position, const Vector2& size, const Vector2& centre,
                     float width, float height)
{
    float p[16];
    SplitScreenViews::BuildProjection(matrix, position, size, centre, p);
    // Starts inside out, so the first corner replaces all four sides. Taking the extremes of all
    // corners keeps left below right even when the matrix mirrors the quad; a quad turned by 45
    // degrees gets its bounding box, which is larger than the quad.
    DrawnRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    for (const float cx : {-0.5f, 0.5f})
        for (const float cy : {-0.5f, 0.5f})
        {
            // The matrix is read column by column, with the shift in 12 and 13. The sum runs from
            // -1 to 1 across the window, so at a width of 1920, -1 becomes 0, 0 becomes 960 and 1
            // becomes 1920.
            const float x = (p[0] * cx + p[4] * cy + p[12] + 1.0f) * width / 2.0f;
            const float y = (p[1] * cx + p[5] * cy + p[13] + 1.0f) * height / 2.0f;
            rect = {std::min(rect.left, x), std::min(rect.bottom, y), std::max(rect.right, x), std::max(rect.top, y)};
        }
    return rect;
}

// The null tests come first, so a missing component or owner counts as not showing.
bool Shows(const Component* component)
{
    return component != nullptr && component->active && component->owner != nullptr &&
           component->owner->IsActiveInHierarchy();
}

// Appends without clearing, so the order of calls becomes the draw order. The frame's width and
// height must be set before, as the rectangles are scaled by them.
void Collect(const std::vector<RenderingBase*>& list, bool uiList, DrawnFrameView& frame)
{
    const SplitScreenViews& views = GraphicsSystem::Get()->views;
    const CameraView& view = views.views[0];
    for (const RenderingBase* entry : list)
    {
        if (entry == nullptr)
            continue;
        Component* component = entry->GetComponent();
        if (!Shows(component))
            continue;
        DrawnItem item;
        item.layer = entry->layer;
        item.uiList = uiList;
        item.object = PathOf(component->owner);
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(component))
        {
            // The test is strict, so an alpha of exactly visibleAlpha still counts as showing.
            if (sprite->sprite.texture == nullptr || sprite->sprite.colour[3] < visibleAlpha)
                continue;
            item.kind = DrawnItem::Sprite;
            item.rect = MappedRect(sprite->sprite.matrix, view.position, view.size, view.centre, frame.width,
                                   frame.height);
        }
        else if (auto* ui = dynamic_cast<UIRenderer*>(component))
        {
            const UIComponent& s = ui->sprite;
            // A negative camera or camera 0 passes. An element meant for camera 1 or above is left
            // out, because the rectangles here are those of view 0.
            if (s.texture == nullptr || s.colour[3] < visibleAlpha || (s.camera >= 0 && s.camera != 0))
                continue;
            item.kind = DrawnItem::Screen;
            // Both cases pass a zero position, so the view's own position plays no part. A
            // split-screen element takes view 0's base size and centre, any other a fixed 960 by
            // 540 around zero.
            item.rect = s.splitScreen ? MappedRect(s.matrix, {0.0f, 0.0f}, view.baseSize, view.centre, frame.width,
                                                   frame.height)
                                      : MappedRect(s.matrix, {0.0f, 0.0f}, {960.0f, 540.0f}, {0.0f, 0.0f},
                                                   frame.width, frame.height);
        }
        else if (auto* text = dynamic_cast<TextRenderer*>(component))
        {
            if (text->glyphs.empty() || text->fontColour[3] < visibleAlpha)
                continue;
            const std::vector<FontSystem::TextBox> boxes = FontSystem::Get()->DrawnBoxes(text);
            if (boxes.empty())
                continue;
            item.kind = DrawnItem::Text;
            item.words = text->GetText();
            for (int c = 0; c < 3; ++c)
                item.colour[c] = text->fontColour[c];
            // The first box stands for the whole text. Its sides are taken as window pixels
            // already, so they do not go through MappedRect.
            item.rect = {boxes[0].left, boxes[0].bottom, boxes[0].right, boxes[0].top};
        }
        else
            continue;
        frame.items.push_back(item);
    }
}

std::string RectText(const DrawnRect& r)
{
    char buffer[96];
    // Rounded to whole pixels, so two rectangles that print alike can still differ by a fraction.
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)-(%.0f, %.0f)", r.left, r.bottom, r.right, r.top);
    return buffer;
}

// The part of a rectangle inside another (empty, not negative, when apart).
DrawnRect Clipped(const DrawnRect& r, const DrawnRect& by)
{
    DrawnRect c{std::max(r.left, by.left), std::max(r.bottom, by.bottom), std::min(r.right, by.right),
                std::min(r.top, by.top)};
    // Spans 0 to 10 and 30 to 40 give left 30 and right 10; lifting right to 30 leaves a width of
    // zero.
    c.right = std::max(c.right, c.left);
    c.top = std::max(c.top, c.bottom);
    return c;
}

const char* KindName(DrawnItem::Kind kind)
{
    switch (kind)
    {
    case DrawnItem::Sprite:
        return "sprite";
    case DrawnItem::Screen:
        return "element";
    // Text lands here, and so would a kind added later without a case of its own.
    default:
        return "text";
    }
}
}

// The rectangles must share more than margin on both axes. With margin 1, spans 0 to 10 and 9 to
// 20 do not count (9 + 1 < 10 fails), but 0 to 10 and 8 to 20 do. With margin 0, touching edges do
// not count.
bool DrawnRect::Overlaps(const DrawnRect& other, float margin) const
{
    return left + margin < other.right && other.left + margin < right && bottom + margin < other.top &&
           other.bottom + margin < top;
}

// Here margin loosens the test: with margin 1, a span from -1 to 100 is still inside 0 to 100, one
// from -2 is not.
bool DrawnRect::Inside(const DrawnRect& other, float margin) const
{
    return left >= other.left - margin && right <= other.right + margin && bottom >= other.bottom - margin &&
           top <= other.top + margin;
}

DrawnFrameView DrawnFrame()
{
    DrawnFrameView frame;
    GraphicsSystem* graphics = GraphicsSystem::Get();
    // The frame then stays empty with zero size, and both checks report nothing for it.
    if (graphics == nullptr || FontSystem::Get() == nullptr)
        return frame;
    frame.width = FontSystem::Get()->clientWidth;
    frame.height = FontSystem::Get()->clientHeight;
    // The world list must go first: the other way round, world sprites would count as lying over
    // UI texts.
    Collect(graphics->WorldList(), false, frame);
    Collect(graphics->UIList(), true, frame);
    return frame;
}

std::vector<std::string> LayoutProblems(const DrawnFrameView& frame)
{
    std::vector<std::string> problems;
    const DrawnRect window{0.0f, 0.0f, frame.width, frame.height};
    // A pixel of slack: glyph edges land on fractions of a pixel.
    constexpr float slack = 1.0f;
    // Index of the last item that the window fits inside. Without one it stays 0 and the checks
    // start at the first item. As UI items follow world items, a full-window element takes all
    // world texts out of the check.
    std::size_t front = 0;
    for (std::size_t i = 0; i < frame.items.size(); ++i)
        if (frame.items[i].kind != DrawnItem::Text && window.Inside(frame.items[i].rect, slack))
            front = i;
    for (std::size_t i = front; i < frame.items.size(); ++i)
    {
        const DrawnItem& text = frame.items[i];
        if (text.kind != DrawnItem::Text)
            continue;
        const std::string name = "\"" + text.words + "\" (" + text.object + ", layer " +
                                 std::to_string(text.layer) + ", " + RectText(text.rect) + ")";
        // Wholly outside is off the view (a camera looking elsewhere); partly is cut.
        if (!text.rect.Overlaps(window, 0.0f))
            continue;
        if (!text.rect.Inside(window, slack))
            problems.push_back(name + " is cut by the edge of the " + RectText(window) + " window");
        // Both sides of each comparison are clipped to the window, so an overlap beyond its edge
        // is not reported.
        const DrawnRect seen = Clipped(text.rect, window);
        // Only later items can lie on top. This also reports a pair of texts once, under the
        // earlier one.
        for (std::size_t j = i + 1; j < frame.items.size(); ++j)
        {
            const DrawnItem& over = frame.items[j];
            if (over.kind == DrawnItem::Text)
            {
                // The same words twice in one place (a one-frame print and
                // its successor) read as one.
                const bool copy = over.words == text.words && over.rect.Inside(text.rect, slack) &&
                                  text.rect.Inside(over.rect, slack);
                if (!copy && Clipped(over.rect, window).Overlaps(seen, slack))
                    problems.push_back(name + " runs into the text \"" + over.words + "\" (" + over.object + ", " +
                                       RectText(over.rect) + ")");
                continue;
            }
            // Neither alpha nor the shape in the texture is weighed: a sprite at alpha 0.05 covers
            // as much as a solid one.
            if (Clipped(over.rect, window).Overlaps(seen, slack))
                problems.push_back(name + " is covered by the " + KindName(over.kind) + " " + over.object +
                                   " (layer " + std::to_string(over.layer) + ", " + RectText(over.rect) + ")");
        }
    }
    return problems;
}

namespace
{
// Relative luminance of an sRGB colour, channels 0 to 1.
float Luminance(const float rgb[3])
{
    float linear[3];
    for (int c = 0; c < 3; ++c)
    {
        const float v = std::clamp(rgb[c], 0.0f, 1.0f);
        // Turns the stored value into linear light: 0.5 becomes (0.555 / 1.055) to the power 2.4,
        // about 0.21.
        linear[c] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    }
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126f * linear[0] + 0.7152f * linear[1] + 0.0722f * linear[2];
}
}

// The frame must describe what the back buffer holds now, since its rectangles pick the pixels to
// read.
std::vector<std::string> ContrastProblems(const DrawnFrameView& frame, float minimumRatio)
{
    std::vector<std::string> problems;
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    if (width <= 0 || height <= 0)
        return problems;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Waits for the drawing to end. Rows then come bottom first, matching the rectangles' y, and
    // without padding, which the index into pixels relies on.
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const DrawnRect window{0.0f, 0.0f, frame.width, frame.height};
    std::size_t front = 0;
    for (std::size_t i = 0; i < frame.items.size(); ++i)
        if (frame.items[i].kind != DrawnItem::Text && window.Inside(frame.items[i].rect, 1.0f))
            front = i;
    for (std::size_t i = front; i < frame.items.size(); ++i)
    {
        const DrawnItem& text = frame.items[i];
        // An empty text, or one of just spaces and line breaks, has no strokes to compare.
        if (text.kind != DrawnItem::Text || text.words.find_first_not_of(" \n") == std::string::npos ||
            !text.rect.Overlaps(window, 0.0f))
            continue;
        // The ring: every pixel 2 to 4 pixels outside the rectangle.
        std::vector<float> around;
        const int left = static_cast<int>(text.rect.left) - 4;
        const int right = static_cast<int>(text.rect.right) + 4;
        const int bottom = static_cast<int>(text.rect.bottom) - 4;
        const int top = static_cast<int>(text.rect.top) + 4;
        for (int y = std::max(bottom, 0); y <= std::min(top, height - 1); ++y)
            for (int x = std::max(left, 0); x <= std::min(right, width - 1); ++x)
            {
                // For a rectangle starting at 100, left is 96: columns 96, 97 and 98 belong to the
                // ring, 99 and on are inner.
                const bool inner = x > left + 2 && x < right - 2 && y > bottom + 2 && y < top - 2;
                if (inner)
                    continue;
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                  static_cast<std::size_t>(x)) *
                                                 4];
                const float rgb[3] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
                around.push_back(Luminance(rgb));
            }
        // Happens when the whole ring lies outside the window, as around a text larger than it;
        // there would be no median to take.
        if (around.empty())
            continue;
        // A median keeps a few stray bright or dark pixels from shifting the result. With an even
        // count it is the upper of the middle two: of 8 values, the fifth smallest.
        std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2), around.end());
        const float behind = around[around.size() / 2];
        // Uses the colour set on the text, not its drawn pixels, and leaves its alpha out.
        const float own = Luminance(text.colour);
        // Lighter over darker, so the order of the two does not matter: white on black gives 1.05
        // / 0.05 = 21, equal colours give 1. The 0.05 also keeps black from dividing by zero.
        const float ratio = (std::max(own, behind) + 0.05f) / (std::min(own, behind) + 0.05f);
        if (ratio < minimumRatio)
        {
            char figure[16];
            std::snprintf(figure, sizeof figure, "%.2f", static_cast<double>(ratio));
            problems.push_back("\"" + text.words + "\" (" + text.object + ", " + RectText(text.rect) +
                               ") stands out from what is around it by a contrast of " + figure + " (below " +
                               std::to_string(static_cast<int>(minimumRatio)) + ")");
        }
    }
    return problems;
}

std::string Describe(const DrawnFrameView& frame)
{
    std::ostringstream out;
    for (const DrawnItem& item : frame.items)
    {
        out << KindName(item.kind) << ' ' << (item.uiList ? "ui " : "world ") << item.layer << ' ' << item.object;
        if (!item.words.empty())
            out << " \"" << item.words << '"';
        out << ' ' << RectText(item.rect) << '\n';
    }
    return out.str();
}

std::array<int, 3> PixelAt(Vector2 world)
{
    int width = 0;
    int height = 0;
    GraphicsSystem::GetClientSize(width, height);
    // One world unit is 100 of the 1920 world pixels, scaled to the real window: x = 4.8 gives 0.5
    // + 0.25, which is column 1440 at width 1920 and 720 at width 960. The point must lie inside
    // the window, as nothing clamps it.
    const int x = static_cast<int>(static_cast<float>(width) * (0.5f + world.x * 100.0f / 1920.0f));
    const int y = static_cast<int>(static_cast<float>(height) * (0.5f + world.y * 100.0f / 1080.0f));
    std::array<unsigned char, 4> pixel{};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2]};
}

void KeepPicture(const std::string& name)
{
    const char* folder = std::getenv("HV_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0')
        return;
    std::error_code error;
    // With the error argument a failure does not throw; it shows in the save below.
    std::filesystem::create_directories(folder, error);
    EXPECT_TRUE(GraphicsSystem::SaveScreenshot(std::string(folder) + "/" + name + ".png"))
        << "could not keep the picture " << name;
}

void LookAtDrawnFrame(const std::string& name)
{
    // These failures do not end the function, so the picture of a faulty frame is still kept.
    for (const std::string& problem : LayoutProblems(DrawnFrame()))
        ADD_FAILURE() << name << ": " << problem;
    KeepPicture(name);
}
