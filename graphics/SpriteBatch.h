#pragma once
#include "engine/Vector2.h"
#include "graphics/SplitScreenViews.h"
#include "graphics/StreamBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Shader;
struct Texture;

// The sprite quads of the draw lists, gathered while the lists are walked and
// drawn in as few calls as their order allows.
//
// A quad is what one draw of the unit sprite quad with the main shader would
// show: its corners are taken to device coordinates here, with the same
// products and sums in the same order as the vertex shader does them (the
// unit corners are +-0.5, so every product is exact and the sums round
// alike), and its tint goes unchanged to every fragment. One call draws a
// run of quads in list order, and primitives of one call are blended in
// order, so the pixels are those of one call per quad.
//
// Quads are kept per scissor rectangle ("lane"). The player views' rectangles
// never overlap, so drawing one lane after another instead of entry by entry
// changes no pixel; a quad whose rectangle overlaps a pending lane's first
// draws what is pending. Within a lane a change of texture or sampler starts
// a new call.
// Anything else that draws during the lists (text, lines) calls Flush first.
// A quad that lies wholly outside its rectangle, a pixel to spare, is left
// out: it could change no pixel.
//
// A run whose quads all have an opaque texture and a tint alpha of at least 1
// is drawn without blending when the blend is the usual source-alpha one: the
// fragment's alpha is then exactly 1, so blending would give the source
// colour itself, and the rasteriser need not read what is under it.
class SpriteBatch
{
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // The program and buffers; nothing without a context.
    void Create();
    void Destroy();

    // The blend in force is source alpha over one minus source alpha, added,
    // for colour and alpha: a fragment of alpha 1 then leaves its own colour.
    static bool UsualBlend();

    // Gathering is on between Begin and End; End draws what is left.
    void Begin();
    void End();
    bool Gathering() const { return gathering; }

    // One quad of the unit sprite through the projection the unbatched draw
    // would set, with the tint, the frame scale and offset of the sheet and
    // the texture with its sampler (null: none), clipped to the scissor.
    void AddQuad(const float projection[16], const float colour[4], const Vector2& uvScale,
                 const Vector2& uvOffset, const Texture* texture, const ScissorRect& scissor);

    // Draws and forgets every gathered quad (GraphicsSystem::drawCalls counts
    // the quads, GraphicsSystem::glDrawCalls the calls), then puts back the
    // main shader and the scissor last set through the graphics system.
    void Flush();

    struct Vertex
    {
        float x, y; // device coordinates
        float u, v;
        float r, g, b, a;
    };

private:
    struct Run
    {
        unsigned texture;
        unsigned sampler;
        std::uint32_t first; // quads, within the lane
        std::uint32_t count;
        bool opaque; // every quad of the run covers what is under it
    };
    struct Lane
    {
        ScissorRect rect;
        std::vector<Vertex> vertices;
        std::vector<Run> runs;
    };

    Lane& LaneFor(const ScissorRect& scissor);
    bool OutsideScissor(const Vertex (&quad)[4], const ScissorRect& scissor) const;
    void EnsureIndices(std::size_t quads);

    std::unique_ptr<Shader> shader;
    int texLocation = -1;
    unsigned vertexArray = 0;
    unsigned indexBuffer = 0;
    std::size_t indexQuads = 0;
    StreamBuffer vertices;
    // Lanes are kept with their storage; only the first laneCount are in use.
    std::vector<Lane> lanes;
    std::size_t laneCount = 0;
    std::vector<std::uint32_t> indexScratch;
    bool gathering = false;
    int viewport[4] = {0, 0, 0, 0}; // read as gathering begins
};
