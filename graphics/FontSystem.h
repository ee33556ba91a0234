#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"
#include "graphics/SplitScreenViews.h"
#include "graphics/StreamBuffer.h"
#include "graphics/TextLayout.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class TextRenderer;
struct CameraView;

// The twelfth engine service: the one TrueType face, its character codes
// 0 to 127 rendered at a pixel height of 48 into one texture each, the text
// shader and a one-quad vertex buffer. It prints texts straight to the screen
// (PixelPrint), for the unit tester (Print) and for every TextRenderer.
//
// The glyph bitmaps share one texture (a slot each), so a text is one batch
// of quads: one draw per view, or one per glyph with the graphics system's
// batching off. There is no kerning.
class FontSystem : public System
{
public:
    // No GL here. A second instance is the fatal error
    // "Font System instantiated multiple times.".
    FontSystem();
    // Deletes the buffers and the glyph textures while the context exists,
    // then closes the face and FreeType. The glyph table keeps its entries
    // (their metrics stay valid), so glyph lists of live texts never dangle.
    ~FontSystem() override;

    static FontSystem* Get();

    // ---- System ----
    // The text shader, FreeType, the face DataFolder + "Fonts/BerlinSans.ttf",
    // the glyph textures and the vertex buffer. Fatal errors: "Could not
    // initialize font library.", "Could not initialize font face." (with the
    // path), "Failed to load glyph".
    void Initialize() override;
    // Caches the client size again.
    void Update() override;
    std::string GetName() override;

    // ---- Printing ----
    // Draws text at once. x, y are pixels of the view's frame, origin at its
    // centre; camera >= 0 draws in that view only, clipped to it; -1 once per
    // view, unclipped; -2 once per view in the screen view (the editor view
    // while the editor viewport is on). The size is in window pixels.
    // Alignment 1 centres, 2 right-aligns, on the width of the whole text.
    void PixelPrint(const std::string& text, std::uint8_t alignment, float x, float y, float size, float r, float g,
                    float b, float a, int camera);
    // The unit tester's print: x, y in world units from the screen centre,
    // view 0 only, nothing while the editor viewport is on.
    void Print(const std::string& text, float x, float y, float size, std::uint8_t alignment, float r, float g,
               float b, float a);
    void DrawGlyphRun(const GlyphList& glyphs, float x, float y, float size, std::uint8_t alignment, float r,
                      float g, float b, float a);
    // The draw of a TextRenderer's draw-list entry.
    void DrawTextRenderer(TextRenderer* text);
    // While a draw list is drawn, the text program, glyph texture and vertex
    // array stay bound from one text entry to the next (only the colour
    // changes); the list lets them go before any other kind of entry and at
    // its end, which puts the main shader back in use as a text on its own
    // does. Outside a list every text binds and lets go of its own state.
    void HoldTextState(bool hold);
    void ReleaseTextState();
    void DrawTextPerView(TextRenderer* text);
    void DrawTextEditorView(TextRenderer* text, float sx, float sy, Vector2 position);

    // ---- Glyphs ----
    // The process-wide glyph table, keyed by character code. Entries are
    // made once and then only refreshed, so pointers to them stay valid for
    // the whole run.
    static const std::map<signed char, Glyph>& GlyphTable();
    // The glyph of a code, or null when the table lacks it.
    static const Glyph* FindGlyph(char code);
    // The glyphs of text, appended to out. A character the table lacks
    // (codes outside 0..127) is drawn as '?'; the result is the number of
    // such characters. Before any face is loaded nothing is appended.
    static std::size_t BuildGlyphList(const std::string& text, GlyphList& out);
    // Reads the glyph metrics of codes 0..127 from a face file into the
    // table; with makeTextures (a GL context is current) the bitmaps also
    // become the slots of one texture. Fatal errors as Initialize names them.
    static void LoadGlyphs(const std::string& fontPath, bool makeTextures);

    // The orthographic matrix for a client area of width x height (window
    // pixels, origin bottom left, y up), column-major.
    static void BuildProjection(float width, float height, float out[16]);

    float clientWidth = 0.0f;
    float clientHeight = 0.0f;
    int textShader = -1;

    // Where a text component's lines start in one view it is drawn in, in
    // window pixels (y up), and its glyph scale there.
    struct TextPlacement
    {
        float x = 0.0f;
        float y = 0.0f;
        float sx = 0.0f;
        float sy = 0.0f;
    };
    // A rectangle of window pixels (y up).
    struct TextBox
    {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };
    // One placement per game view the text shows in, as the draw places it.
    std::vector<TextPlacement> PlaceText(const TextRenderer* text) const;
    // The rectangle the text's glyph quads cover, one per view it shows in
    // (none for an empty text): what a layout check compares with the window
    // and with the sprites drawn after it.
    std::vector<TextBox> DrawnBoxes(const TextRenderer* text) const;
    // The glyph scale of world text in a view of the given size (half extents).
    static Vector2 ViewScale(const Vector2& viewSize, float sx, float sy);

private:
    // One corner of a glyph quad: window pixels and the corner's texture
    // coordinate in the glyph texture.
    struct TextVertex
    {
        float x, y, u, v;
    };
    // The glyphs of one view: the scissor it draws with and its vertices.
    struct ViewRun
    {
        ScissorRect scissor;
        std::size_t first;
        std::size_t count;
    };

    // Draws the sprites gathered so far, then sets up the text program.
    void BeginText(float r, float g, float b, float a);
    // Draws the gathered glyphs (SubmitText), then leaves no program in use.
    void EndText();
    void UnbindText();
    // The glyphs that follow go to a view drawn with the scissor set now.
    void BeginView();
    void SubmitText();
    void DrawGlyph(const Glyph& glyph, float penX, float penY, float sx, float sy);
    // Draws a printed text from its aligned start: a line feed returns the pen
    // and lowers it by lineHeight.
    void DrawPrintedLines(const GlyphList& glyphs, float startX, float y, float scale);
    // Draws a text component's lines from (x, y).
    void DrawLines(TextRenderer* text, float x, float y, float sx, float sy);
    // Logs a text with characters outside the font, once per text.
    void ReportMissing(const std::string& text, std::size_t missing);
    void RefreshClientSize();

    unsigned vertexArray = 0;
    StreamBuffer vertexBuffer;
    std::vector<TextVertex> textVertices;
    std::vector<ViewRun> viewRuns;
    std::set<std::string> reportedTexts;
    bool holdTextState = false;
    bool textStateHeld = false;
};
