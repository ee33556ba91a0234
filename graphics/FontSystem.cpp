/*
 * Turns character codes into textured quads in window pixels and draws them with one shader and
 * one shared glyph texture. LoadGlyphs rasterises the face into a table of metrics and a texture,
 * strings become lists of pointers into that table, and DrawGlyph appends six vertices for each
 * visible glyph. A draw keeps a fixed order: BeginText binds state and empties the gathered lists,
 * BeginView opens a run under the scissor in force, glyphs are added, and SubmitText uploads and
 * draws them. Face, table and texture are file-wide, while gathered vertices and runs belong to
 * the instance. The printing entry points return early until Initialize has provided a shader and
 * a vertex array.
 */
#include "graphics/FontSystem.h"

#include "engine/DebugSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextureManager.h"
#include "graphics/TextRenderer.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace
{
FontSystem* instance = nullptr;

// Made before the program starts and kept to its end: glyph lists point
// into it, so entries are refreshed in place and never erased.
std::map<signed char, Glyph>& Table()
{
    // Built on the first call, so code running during static initialisation can already use it. A
    // std::map does not move its nodes when others are inserted, which keeps the addresses held in
    // glyph lists valid.
    static std::map<signed char, Glyph> table;
    return table;
}

// Kept open for the run, closed by the service's destructor.
FT_Library library = nullptr;
FT_Face face = nullptr;

constexpr int glyphPixelHeight = 48;
constexpr int firstCode = 0;
// Inclusive, and the largest value the table's signed char key can hold.
constexpr int lastCode = 127;
constexpr char lineFeed = 10;
constexpr char replacement = '?';
// Room for a few texts before the vertex buffer first grows.
constexpr std::size_t initialVertexBytes = 64 * 1024;

// The face's glyph texture: each bitmap in a box of its own one texel
// larger all round, the boxes in rows (shelves) in code order, the border
// repeating the bitmap's edge texels. Within its box a bitmap then samples,
// filtered, exactly what clamp-to-edge gives on a texture of the bitmap's own
// size, and the texture coordinates of its corners are exact: whole texels
// over power-of-two sides. The texels are white with the coverage as alpha,
// so the shader is the texture times the colour and reads its coordinate
// straight from the vertex: the form a software rasteriser's fast path takes.
unsigned glyphTexture = 0;
constexpr int glyphCount = lastCode - firstCode + 1;
// The width is only ever doubled from here, so it stays a power of two.
constexpr int atlasMinimumWidth = 512;
struct AtlasPlace
{
    int left, top; // the bitmap's first texel
};
// Indexed by character code minus firstCode. Filled only by a load that makes textures; a load of
// metrics alone leaves the old places, which go unused because the glyphs' texture is then 0.
AtlasPlace atlasPlaces[glyphCount] = {};
// Factors from texel positions to 0..1 texture coordinates. For a power-of-two side such as 512
// the reciprocal is exact in a float.
float inverseAtlasWidth = 1.0f;
float inverseAtlasHeight = 1.0f;
// Enough distinct faulty texts to stay quiet for a run; past it they are
// reported again rather than remembered forever.
constexpr std::size_t reportMemory = 64;

void CloseFreeType()
{
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, so the face
    // handle would be dead afterwards. Both handles are nulled so that a second call does nothing.
    if (face != nullptr)
        FT_Done_Face(face);
    face = nullptr;
    if (library != nullptr)
        FT_Done_FreeType(library);
    library = nullptr;
}
}

// ---- Construction and teardown ----

FontSystem::FontSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("Font System instantiated multiple times.");
    instance = this;
    RefreshClientSize();
}

FontSystem::~FontSystem()
{
    vertexBuffer.Destroy();
    // Deleting GL objects needs a context; without one the names are simply forgotten.
    if (GLContext::Exists())
    {
        if (vertexArray != 0)
            glDeleteVertexArrays(1, &vertexArray);
        if (glyphTexture != 0)
            glDeleteTextures(1, &glyphTexture);
    }
    glyphTexture = 0;
    // The table outlives the service. With texture 0 DrawGlyph skips an entry instead of using a
    // deleted texture name.
    for (auto& [code, glyph] : Table())
        glyph.texture = 0;
    CloseFreeType();
    // Only the object that Get returns may clear the pointer.
    if (instance == this)
        instance = nullptr;
}

FontSystem* FontSystem::Get() { return instance; }

std::string FontSystem::GetName() { return ClassNameFromFunction("FontSystem::GetName"); }

// ---- System ----

void FontSystem::Initialize()
{
    // The projection uploaded below is built from this size, so it is read first.
    RefreshClientSize();
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics != nullptr && GLContext::Exists())
    {
        textShader = graphics->LoadShader("text.vs", "text.fs");
        Shader& shader = graphics->GetShader(textShader);
        shader.Use();
        float projection[16];
        BuildProjection(clientWidth, clientHeight, projection);
        glUniformMatrix4fv(shader.Location("projection"), 1, GL_FALSE, projection);
        glUseProgram(0);
    }

    // Metrics are loaded even without a GL context, so glyph lists and text layout work with no
    // window.
    LoadGlyphs(DataFolder + "Fonts/BerlinSans.ttf", GLContext::Exists());

    // Leaving here keeps vertexArray at 0, which the draw methods test before touching GL.
    if (!GLContext::Exists())
        return;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    vertexBuffer.Create(GL_ARRAY_BUFFER, initialVertexBytes);
    const GLsizei stride = sizeof(TextVertex);
    glEnableVertexAttribArray(0);
    // One attribute carries all four floats: window position in x, y and texture coordinate in z,
    // w. The call records the buffer bound to GL_ARRAY_BUFFER at this moment, so it relies on
    // Create leaving its buffer bound.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TextVertex, x)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

// Picks up a changed window size; the next BeginText uploads a projection built from it.
void FontSystem::Update() { RefreshClientSize(); }

void FontSystem::RefreshClientSize()
{
    int w = 0;
    int h = 0;
    GraphicsSystem::GetClientSize(w, h);
    clientWidth = static_cast<float>(w);
    clientHeight = static_cast<float>(h);
}

// ---- Glyphs ----

void FontSystem::LoadGlyphs(const std::string& fontPath, bool makeTextures)
{
    // Closing what an earlier load opened lets this be called again with another face.
    CloseFreeType();
    if (FT_Init_FreeType(&library) != 0)
    {
        // Nulled before the error is reported, so CloseFreeType is not handed a handle that was
        // never made.
        library = nullptr;
        DebugSystem::ThrowError("Could not initialize font library.");
    }
    const std::string path = FileSystem::ResolvePath(fontPath);
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        face = nullptr;
        DebugSystem::ThrowError("Could not initialize font face. " + path);
    }
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, glyphPixelHeight);

    // The bitmaps are kept until every size is known, then laid out in layers.
    std::vector<std::vector<unsigned char>> bitmaps;
    int largest = 1;
    for (int c = firstCode; c <= lastCode; ++c)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0)
            DebugSystem::ThrowError("Failed to load glyph");
        // FreeType reuses this slot for the next character, so metrics and bitmap have to be
        // copied out before the loop goes on.
        const FT_GlyphSlot slot = face->glyph;
        // The subscript creates the entry on the first load and returns the existing one on later
        // loads, so its address never changes.
        Glyph& glyph = Table()[static_cast<signed char>(c)];
        glyph.texture = 0;
        glyph.code = static_cast<char>(c);
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.rows = static_cast<int>(slot->bitmap.rows);
        glyph.bearingLeft = slot->bitmap_left;
        glyph.bearingTop = slot->bitmap_top;
        // Kept in FreeType's 26.6 fixed-point units, 64 to a pixel: 1536 means 24 pixels.
        glyph.advance = static_cast<unsigned>(slot->advance.x);
        if (!makeTextures)
            continue;
        largest = std::max({largest, glyph.width, glyph.rows});
        std::vector<unsigned char> rows(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
        // The byte distance between rows, which can exceed the width through padding, so rows are
        // copied one at a time. With 3 rows and a pitch of -4, row 0 is read at offset (0 - 3 + 1)
        // * -4 = 8 and row 2 at offset 0.
        const int pitch = slot->bitmap.pitch;
        for (int y = 0; y < glyph.rows; ++y)
        {
            // A negative pitch stores the rows bottom first.
            const unsigned char* row = slot->bitmap.buffer + (pitch >= 0 ? y : y - glyph.rows + 1) * pitch;
            std::copy(row, row + glyph.width, rows.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
        }
        // Blank glyphs push an empty vector too, so a bitmap's index always equals its code minus
        // firstCode.
        bitmaps.push_back(std::move(rows));
    }
    if (!makeTextures)
    {
        // Metrics alone: a texture made by an earlier load no longer matches them.
        if (glyphTexture != 0 && GLContext::Exists())
            glDeleteTextures(1, &glyphTexture);
        glyphTexture = 0;
        return;
    }

    // Shelves of boxes, a new shelf when a box would pass the right edge.
    int width = atlasMinimumWidth;
    // The widest glyph plus its two border texels must fit on an empty shelf. A largest side of
    // 600 needs 602 and doubles 512 to 1024.
    while (width < largest + 2)
        width *= 2;
    int penX = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    for (int slot = 0; slot < glyphCount; ++slot)
    {
        const Glyph& glyph = Table()[static_cast<signed char>(slot + firstCode)];
        const int boxWidth = glyph.width + 2;
        // With a width of 512 and the pen at 500, a glyph 20 wide needs a box of 22; 522 passes
        // the edge, so it starts a new shelf below the tallest box of the one just closed.
        if (penX + boxWidth > width)
        {
            shelfTop += shelfHeight;
            penX = 0;
            shelfHeight = 0;
        }
        // The extra 1 steps over the border, so the place names the bitmap's own first texel and
        // not its box's.
        atlasPlaces[slot] = {penX + 1, shelfTop + 1};
        penX += boxWidth;
        shelfHeight = std::max(shelfHeight, glyph.rows + 2);
    }
    int height = 1;
    // shelfTop does not yet count the shelf still open, so its height is added. With shelfTop 150
    // and a last shelf of 52, 202 rows round up to 256.
    while (height < shelfTop + shelfHeight)
        height *= 2;
    inverseAtlasWidth = 1.0f / static_cast<float>(width);
    inverseAtlasHeight = 1.0f / static_cast<float>(height);
    constexpr std::size_t channels = 4;
    const std::size_t rowTexels = static_cast<std::size_t>(width);
    // Colour stays white even where the alpha is cleared next, so filtering at a glyph's edge
    // blends the coverage only and mixes in no dark colour.
    std::vector<unsigned char> texels(rowTexels * static_cast<std::size_t>(height) * channels, 255);
    for (std::size_t at = 3; at < texels.size(); at += channels)
        texels[at] = 0;
    for (int slot = 0; slot < glyphCount; ++slot)
    {
        const Glyph& glyph = Table()[static_cast<signed char>(slot + firstCode)];
        // Besides having nothing to copy, an empty bitmap would give std::clamp an upper bound of
        // -1 below its lower bound of 0, which is undefined.
        if (glyph.width <= 0 || glyph.rows <= 0)
            continue;
        const std::vector<unsigned char>& bitmap = bitmaps[static_cast<std::size_t>(slot)];
        const int w = glyph.width;
        const int h = glyph.rows;
        const AtlasPlace& place = atlasPlaces[slot];
        // Both loops run one step past the bitmap on either side to write the border. For a width
        // of 10, x = -1 reads column 0 and x = 10 reads column 9.
        for (int y = -1; y <= h; ++y)
            for (int x = -1; x <= w; ++x)
            {
                const int fromY = std::clamp(y, 0, h - 1);
                const int fromX = std::clamp(x, 0, w - 1);
                // Places start at 1 in both directions, so y = -1 and x = -1 still give indices
                // inside the texture.
                const std::size_t to = static_cast<std::size_t>(place.top + y) * rowTexels +
                                       static_cast<std::size_t>(place.left + x);
                texels[to * channels + 3] = bitmap[static_cast<std::size_t>(fromY * w + fromX)];
            }
    }
    // Must come before glGenTextures overwrites the name, or an earlier load's texture would leak.
    if (glyphTexture != 0 && GLContext::Exists())
        glDeleteTextures(1, &glyphTexture);
    // Rows are tightly packed; the setting goes back afterwards so no other
    // upload depends on the order of start-up.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &glyphTexture);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    // All entries share the one name; being nonzero, it is what lets DrawGlyph draw them.
    for (auto& [code, glyph] : Table())
        glyph.texture = glyphTexture;
}

const std::map<signed char, Glyph>& FontSystem::GlyphTable() { return Table(); }

const Glyph* FontSystem::FindGlyph(char code)
{
    const auto& table = Table();
    // Plain char may be signed or unsigned, so the cast settles the key. Byte 0xE9 becomes -23,
    // which matches none of the loaded codes 0 to 127, and the result is null.
    const auto found = table.find(static_cast<signed char>(code));
    return found == table.end() ? nullptr : &found->second;
}

// Works byte by byte, so a UTF-8 character of two bytes adds two '?' glyphs and counts as two
// missing. Glyphs are appended to what out already holds. Should the table lack '?' as well, the
// character is left out but still counted.
std::size_t FontSystem::BuildGlyphList(const std::string& text, GlyphList& out)
{
    // Before the face is loaded there is nothing to draw and nothing to report.
    if (Table().empty())
        return 0;
    std::size_t missing = 0;
    const Glyph* fallback = FindGlyph(replacement);
    out.reserve(out.size() + text.size());
    for (char c : text)
    {
        const Glyph* glyph = FindGlyph(c);
        if (glyph == nullptr)
        {
            ++missing;
            glyph = fallback;
        }
        if (glyph != nullptr)
            out.push_back(glyph);
    }
    return missing;
}

void FontSystem::ReportMissing(const std::string& text, std::size_t missing)
{
    if (missing == 0 || reportedTexts.count(text) != 0)
        return;
    // With 64 texts remembered, the next new one empties the set and is then stored as its only
    // entry, which bounds the memory.
    if (reportedTexts.size() >= reportMemory)
        reportedTexts.clear();
    reportedTexts.insert(text);
    DebugSystem::LogAndPrint("FontSystem: " + std::to_string(missing) +
                             " character(s) outside the font drawn as '?' in \"" + text + "\"");
}

void FontSystem::BuildProjection(float width, float height, float out[16])
{
    std::fill(out, out + 16, 0.0f);
    // Scale on the diagonal and a shift of -1 in elements 12 and 13 map 0..width to -1..1: at
    // width 1920, x = 960 gives 0 and x = 1920 gives 1. A client area of size zero yields a zero
    // scale instead of a division by zero.
    out[0] = width > 0.0f ? 2.0f / width : 0.0f;
    out[5] = height > 0.0f ? 2.0f / height : 0.0f;
    out[10] = -1.0f;
    out[12] = -1.0f;
    out[13] = -1.0f;
    out[15] = 1.0f;
}

// ---- Drawing ----

void FontSystem::BeginText(float r, float g, float b, float a)
{
    // Everything is bound afresh here, and EndText lets it go.
    textStateHeld = false;
    GraphicsSystem* graphics = GraphicsSystem::Get();
    // Sprites gathered before this text are under it.
    graphics->FlushBatch();
    Shader& shader = graphics->GetShader(textShader);
    shader.Use();
    float projection[16];
    BuildProjection(clientWidth, clientHeight, projection);
    glUniformMatrix4fv(shader.Location("projection"), 1, GL_FALSE, projection);
    glUniform4f(shader.Location("textColor"), r, g, b, a);
    glUniform1i(shader.Location("glyph"), 0);
    // Clamped at its edges by its own settings, whatever sprite drew before.
    TextureManager::BindUnsampled(glyphTexture);
    glBindVertexArray(vertexArray);
    // Vertices and runs are emptied together because each run holds indices into the vertices.
    textVertices.clear();
    viewRuns.clear();
}

// Ends the immediate prints. Unlike ReleaseTextState it does not put the main shader back in use.
void FontSystem::EndText()
{
    SubmitText();
    UnbindText();
}

void FontSystem::UnbindText()
{
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void FontSystem::BeginView()
{
    // The run starts at the next vertex to be added, and DrawGlyph raises its count. The scissor
    // is copied now, so the caller has to set it before calling BeginView.
    viewRuns.push_back({GraphicsSystem::CurrentScissor(), textVertices.size(), 0});
}

void FontSystem::SubmitText()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    const bool batched = graphics != nullptr && graphics->batched;
    constexpr std::size_t stride = sizeof(TextVertex);
    if (batched && !textVertices.empty())
    {
        // Write's byte offset divided by the stride is a vertex index: with 16-byte vertices,
        // offset 320 is vertex 20. All views go up in one upload, and each run is then drawn from
        // base plus its own first vertex.
        const std::size_t base = vertexBuffer.Write(textVertices.data(), textVertices.size() * stride, stride) / stride;
        for (const ViewRun& run : viewRuns)
        {
            if (run.count == 0)
                continue;
            glScissor(run.scissor.x, run.scissor.y, run.scissor.width, run.scissor.height);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(base + run.first), static_cast<GLsizei>(run.count));
            // drawCalls counts glyphs, the same in both modes, while glDrawCalls counts real GL
            // calls: a run of 10 glyphs adds 10 and 1.
            GraphicsSystem::drawCalls += run.count / 6;
            ++GraphicsSystem::glDrawCalls;
        }
    }
    else
        for (const ViewRun& run : viewRuns)
        {
            glScissor(run.scissor.x, run.scissor.y, run.scissor.width, run.scissor.height);
            // One upload and one draw per glyph, six vertices at a time. A batched text with no
            // vertices also lands in this branch, where every run has count 0 and nothing is
            // drawn.
            for (std::size_t k = run.first; k < run.first + run.count; k += 6)
            {
                const std::size_t at = vertexBuffer.Write(&textVertices[k], 6 * stride, stride) / stride;
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at), 6);
                ++GraphicsSystem::drawCalls;
                ++GraphicsSystem::glDrawCalls;
            }
        }
    // The scissor the code set last, as if each view had drawn at once.
    const ScissorRect& scissor = GraphicsSystem::CurrentScissor();
    glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    textVertices.clear();
    viewRuns.clear();
}

void FontSystem::DrawGlyph(const Glyph& glyph, float penX, float penY, float sx, float sy)
{
    // An empty bitmap (a space) covers nothing: no quad needed.
    if (glyph.code == lineFeed || glyph.texture == 0 || glyph.width == 0 || glyph.rows == 0)
        return;
    // The pen sits on the baseline and y points up, so y0 is the quad's lower edge. With 30 rows,
    // a bearingTop of 22, scale 0.5 and penY 100, 8 rows hang below the baseline: y0 = 96 and the
    // top is 96 + 15 = 111.
    const float x0 = penX + static_cast<float>(glyph.bearingLeft) * sx;
    const float y0 = penY - static_cast<float>(glyph.rows - glyph.bearingTop) * sy;
    const float w = static_cast<float>(glyph.width) * sx;
    const float h = static_cast<float>(glyph.rows) * sy;
    // The bitmap's corners in the glyph texture.
    const AtlasPlace& place = atlasPlaces[static_cast<unsigned char>(glyph.code) - firstCode];
    const float left = static_cast<float>(place.left);
    const float top = static_cast<float>(place.top);
    // Only the bitmap is covered, not its border. At left 101, width 20 and an atlas 512 wide, the
    // coordinates run from 101/512 to 121/512.
    const float u0 = left * inverseAtlasWidth;
    const float u1 = (left + static_cast<float>(glyph.width)) * inverseAtlasWidth;
    const float v0 = top * inverseAtlasHeight;
    const float v1 = (top + static_cast<float>(glyph.rows)) * inverseAtlasHeight;
    // Two triangles. Bitmap rows were uploaded top first, so v0 belongs to the upper edge y0 + h
    // and v1 to the lower edge y0.
    const TextVertex corners[6] = {{x0, y0 + h, u0, v0}, {x0, y0, u0, v1},     {x0 + w, y0, u1, v1},
                                   {x0, y0 + h, u0, v0}, {x0 + w, y0, u1, v1}, {x0 + w, y0 + h, u1, v0}};
    textVertices.insert(textVertices.end(), std::begin(corners), std::end(corners));
    // Vertices belong to the view opened last, so BeginView must come before the first glyph.
    if (!viewRuns.empty())
        viewRuns.back().count += 6;
}

void FontSystem::DrawPrintedLines(const GlyphList& glyphs, float startX, float y, float scale)
{
    float pen = startX;
    for (const Glyph* glyph : glyphs)
    {
        if (glyph->code == lineFeed)
        {
            // Every line returns to the same startX, which the callers derive from the width of
            // the whole text; lines are not aligned one by one as in DrawLines.
            pen = startX;
            y -= static_cast<float>(glyphPixelHeight) * scale;
            continue;
        }
        DrawGlyph(*glyph, pen, y, scale, scale);
        pen += TextLayout::PenAdvance(*glyph, scale);
    }
}

void FontSystem::PixelPrint(const std::string& text, std::uint8_t alignment, float x, float y, float size, float r,
                            float g, float b, float a, int camera)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    // Leaving before BeginText means a text that cannot be drawn neither flushes the sprite batch
    // nor changes GL state.
    if (text.empty() || graphics == nullptr || textShader < 0 || vertexArray == 0)
        return;
    GlyphList glyphs;
    ReportMissing(text, BuildGlyphList(text, glyphs));
    const float s = size / static_cast<float>(glyphPixelHeight);
    BeginText(r, g, b, a);
    const float total = TextLayout::TotalWidth(glyphs, s);
    const SplitScreenViews& views = graphics->views;
    const float W = clientWidth;
    const float H = clientHeight;
    for (int i = 0; i < views.mode && i < 4; ++i)
    {
        const CameraView& v =
            camera == -2 ? views.views[views.editorViewport ? SplitScreenViews::EditorView : SplitScreenViews::ScreenView]
                         : views.views[i];
        float qx = x;
        float qy = y;
        if (camera == i)
        {
            views.ApplyScissor(i);
            // Moves the origin to the view's own centre, with centre given as a fraction of the
            // half window. At W = 1920, size 960 and centre 0.5, x = 0 becomes 480, and X below is
            // 960 + 1920 * 480 / 1920 = 1440.
            qx = x + v.centre.x * v.size.x;
            qy = y + v.centre.y * v.size.y;
        }
        else if (camera >= 0)
            continue;
        else
            GraphicsSystem::ScissorWholeWindow();
        BeginView();
        const float X = W / 2.0f + W * qx / (2.0f * v.size.x);
        const float Y = H / 2.0f + H * qy / (2.0f * v.size.y);
        DrawPrintedLines(glyphs, TextLayout::AlignedStart(X, total, alignment), Y, s);
    }
    EndText();
}

void FontSystem::Print(const std::string& text, float x, float y, float size, std::uint8_t alignment, float r,
                       float g, float b, float a)
{
    GlyphList glyphs;
    ReportMissing(text, BuildGlyphList(text, glyphs));
    // The lookup is kept apart from the drawing, so a caller holding a ready glyph list can call
    // DrawGlyphRun directly.
    DrawGlyphRun(glyphs, x, y, size, alignment, r, g, b, a);
}

void FontSystem::DrawGlyphRun(const GlyphList& glyphs, float x, float y, float size, std::uint8_t alignment,
                              float r, float g, float b, float a)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (glyphs.empty() || graphics == nullptr || textShader < 0 || vertexArray == 0)
        return;
    const SplitScreenViews& views = graphics->views;
    if (views.editorViewport || views.mode < 1)
        return;
    const float s = size / static_cast<float>(glyphPixelHeight);
    BeginText(r, g, b, a);
    const float total = TextLayout::TotalWidth(glyphs, s);
    const CameraView& v = views.views[0];
    views.ApplyScissor(0);
    BeginView();
    const float W = clientWidth;
    const float H = clientHeight;
    // World units become pixels at 100 to the unit. The view's base size is used, so zooming the
    // camera does not move the text. At W = 1920, baseSize 960 and centre 0, x = 2 lands at 960 +
    // 200 = 1160.
    const float X = W / 2.0f + W * (100.0f * x) / (2.0f * v.baseSize.x) + v.centre.x * W / 2.0f;
    const float Y = H / 2.0f + H * (100.0f * y) / (2.0f * v.baseSize.y) + v.centre.y * H / 2.0f;
    DrawPrintedLines(glyphs, TextLayout::AlignedStart(X, total, alignment), Y, s);
    EndText();
}

void FontSystem::DrawTextRenderer(TextRenderer* text)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (text == nullptr || graphics == nullptr || textShader < 0 || vertexArray == 0)
        return;
    // In world units. Dividing the font size by 200 below halves it and converts at 100 pixels to
    // the unit: size 50 lowers the text by 0.25 units.
    Vector2 position = text->offset;
    if (text->drawMode == TextRenderer::LocalPosition && text->owner != nullptr)
        position += text->owner->transform.GetWorldPosition();
    // The text hangs from its position by half its height.
    position.y -= text->fontSize / 200.0f;
    const float f = text->fontSize / static_cast<float>(glyphPixelHeight);
    // Each axis scales with its own side of the window, so text stretches with a window that is
    // not 16:9. These two values serve the editor view; PlaceText works out its own for the game
    // views.
    const float sx = clientWidth / 1920.0f * f;
    const float sy = clientHeight / 1080.0f * f;

    if (textStateHeld)
    {
        // The last entry was a text: its program, texture and vertex array
        // are still bound, with the same projection.
        glUniform4f(graphics->GetShader(textShader).Location("textColor"), text->fontColour[0],
                    text->fontColour[1], text->fontColour[2], text->fontColour[3]);
    }
    else
    {
        glUseProgram(0);
        BeginText(text->fontColour[0], text->fontColour[1], text->fontColour[2], text->fontColour[3]);
    }
    if (graphics->views.editorViewport)
        DrawTextEditorView(text, sx, sy, position);
    else
        DrawTextPerView(text);
    SubmitText();
    // The vertices are already drawn, so only bindings are held over. The flag is set before the
    // release because ReleaseTextState does nothing without it, and a text outside a list would
    // otherwise keep its program bound.
    textStateHeld = true;
    if (!holdTextState)
        ReleaseTextState();
}

void FontSystem::HoldTextState(bool hold)
{
    holdTextState = hold;
    if (!hold)
        ReleaseTextState();
}

void FontSystem::ReleaseTextState()
{
    // Makes the call free when no text state is bound, so it can be made before any entry that is
    // not a text.
    if (!textStateHeld)
        return;
    textStateHeld = false;
    UnbindText();
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        if (Shader* main = graphics->MainShader())
            main->Use();
}

// Halving the view to 480 x 270 doubles both factors, since 960 / 480 = 2 and 540 / 270 = 2. Both
// sides of the view must be nonzero.
Vector2 FontSystem::ViewScale(const Vector2& viewSize, float sx, float sy)
{
    // A view's size is its half extent: at the base size (960 x 540) the
    // view spans the 1920 x 1080 frame, and world text keeps the size it has
    // in screen placement, as sprites do; zoomed, it grows and shrinks with them.
    return {960.0f / viewSize.x * sx, 540.0f / viewSize.y * sy};
}

// Makes no GL calls itself and serves both DrawTextPerView and DrawnBoxes, so measured boxes
// follow the drawn positions.
std::vector<FontSystem::TextPlacement> FontSystem::PlaceText(const TextRenderer* text) const
{
    std::vector<TextPlacement> placements;
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (text == nullptr || graphics == nullptr)
        return placements;
    // Repeats the position and scale steps of DrawTextRenderer, which feed the editor view; change
    // both together or the two views will disagree.
    Vector2 position = text->offset;
    if (text->drawMode == TextRenderer::LocalPosition && text->owner != nullptr)
        position += text->owner->transform.GetWorldPosition();
    // The text hangs from its position by half its height.
    position.y -= text->fontSize / 200.0f;
    const float f = text->fontSize / static_cast<float>(glyphPixelHeight);
    const float sx = clientWidth / 1920.0f * f;
    const float sy = clientHeight / 1080.0f * f;
    const SplitScreenViews& views = graphics->views;
    // A value of -1 places the text in every view, -2 in the fixed screen frame, and 0 or more
    // only in the view of that number.
    const int c = text->camera;
    const bool local = text->drawMode == TextRenderer::LocalPosition;
    const float W = clientWidth;
    const float H = clientHeight;
    for (int i = 0; i < views.mode && i < 4; ++i)
    {
        const CameraView& v = views.views[c == -2 ? SplitScreenViews::ScreenView : i];
        Vector2 q(100.0f * position.x, 100.0f * position.y);
        // World text moves against the camera; screen text keeps its place whatever the camera
        // does.
        if (local)
            q -= v.position;
        TextPlacement placement;
        if (c == -1 || c == i)
        {
            // The last term shifts to the view's part of the window. With W = 1920 and centre
            // -0.5, a point at the view's middle (q.x = 0) lands at 960 - 480 = 480.
            placement.x = W / 2.0f + W * q.x / (2.0f * v.size.x) + v.centre.x * W / 2.0f;
            placement.y = H / 2.0f + H * q.y / (2.0f * v.size.y) + v.centre.y * H / 2.0f;
        }
        else if (c >= 0)
            continue;
        else
        {
            // Measured on the 1920 x 1080 frame with no view centre. In a window 1280 wide, q.x =
            // 960 gives 640 + 640 = 1280, the right edge.
            placement.x = W / 2.0f + W * q.x / 1920.0f;
            placement.y = H / 2.0f + H * q.y / 1080.0f;
        }
        const Vector2 scale = local ? ViewScale(v.size, sx, sy) : Vector2(sx, sy);
        placement.sx = scale.x;
        placement.sy = scale.y;
        placements.push_back(placement);
    }
    return placements;
}

// Follows the line and quad arithmetic of DrawLines and DrawGlyph, so a change there is needed
// here too. It does not look at the texture and so works with metrics alone.
std::vector<FontSystem::TextBox> FontSystem::DrawnBoxes(const TextRenderer* text) const
{
    std::vector<TextBox> boxes;
    if (text == nullptr || text->glyphs.empty())
        return boxes;
    for (const TextPlacement& placement : PlaceText(text))
    {
        TextBox box{placement.x, placement.y, placement.x, placement.y};
        bool any = false;
        float y = placement.y;
        for (const TextLayout::Line& line :
             TextLayout::BreakLines(text->glyphs, placement.sx, text->boundingBox.x))
        {
            float pen = TextLayout::AlignedStart(placement.x, line.width, text->alignment);
            for (std::size_t k = line.begin; k < line.end; ++k)
            {
                const Glyph& g = *text->glyphs[k];
                if (g.code != '\n' && g.width > 0 && g.rows > 0)
                {
                    const float x0 = pen + static_cast<float>(g.bearingLeft) * placement.sx;
                    const float y0 = y - static_cast<float>(g.rows - g.bearingTop) * placement.sy;
                    const float x1 = x0 + static_cast<float>(g.width) * placement.sx;
                    const float y1 = y0 + static_cast<float>(g.rows) * placement.sy;
                    // The first visible glyph replaces the starting box, so the placement point
                    // itself does not widen the result.
                    if (!any)
                        box = {x0, y0, x1, y1};
                    box = {std::min(box.left, x0), std::min(box.bottom, y0), std::max(box.right, x1),
                           std::max(box.top, y1)};
                    any = true;
                }
                // Blank glyphs add nothing to the box but still move the pen.
                pen += TextLayout::PenAdvance(g, placement.sx);
            }
            y -= static_cast<float>(glyphPixelHeight) * placement.sy;
        }
        // A text of spaces only gives no box, so there can be fewer boxes than placements.
        if (any)
            boxes.push_back(box);
    }
    return boxes;
}

void FontSystem::DrawTextPerView(TextRenderer* text)
{
    for (const TextPlacement& placement : PlaceText(text))
    {
        // Text is not clipped to its view.
        GraphicsSystem::ScissorWholeWindow();
        BeginView();
        DrawLines(text, placement.x, placement.y, placement.sx, placement.sy);
    }
}

// Expects the state set by BeginText and leaves the drawing to the caller's SubmitText. The
// graphics system is not tested for null here; DrawTextRenderer has already done so.
void FontSystem::DrawTextEditorView(TextRenderer* text, float sx, float sy, Vector2 position)
{
    const SplitScreenViews& views = GraphicsSystem::Get()->views;
    const CameraView& editor = views.views[SplitScreenViews::EditorView];
    views.ApplyScissor(SplitScreenViews::EditorPanelScissor);
    BeginView();
    Vector2 q(100.0f * position.x, 100.0f * position.y);
    if (text->drawMode == TextRenderer::LocalPosition)
        q -= editor.position;
    const float W = clientWidth;
    const float H = clientHeight;
    // Uses the base size for the position as for the scale below, so glyph size and spacing
    // between texts stay in proportion.
    const float X = W / 2.0f + W * q.x / (2.0f * editor.baseSize.x) + editor.centre.x * W / 2.0f;
    const float Y = H / 2.0f + H * q.y / (2.0f * editor.baseSize.y) + editor.centre.y * H / 2.0f;
    // The editor's view shows the world at the scale its sprites are drawn
    // at, so world text keeps its size next to them there too.
    const Vector2 scale =
        text->drawMode == TextRenderer::LocalPosition ? ViewScale(editor.baseSize, sx, sy) : Vector2(sx, sy);
    DrawLines(text, X, Y, scale.x, scale.y);
}

void FontSystem::DrawLines(TextRenderer* text, float x, float y, float sx, float sy)
{
    const GlyphList& glyphs = text->glyphs;
    for (const TextLayout::Line& line : TextLayout::BreakLines(glyphs, sx, text->boundingBox.x))
    {
        // Each broken line is aligned by its own width, so centred lines of different lengths are
        // each centred on x.
        float pen = TextLayout::AlignedStart(x, line.width, text->alignment);
        for (std::size_t k = line.begin; k < line.end; ++k)
        {
            DrawGlyph(*glyphs[k], pen, y, sx, sy);
            pen += TextLayout::PenAdvance(*glyphs[k], sx);
        }
        // Lines step down by the full pixel height, 48 * sy, whatever glyphs they hold.
        y -= static_cast<float>(glyphPixelHeight) * sy;
    }
}
