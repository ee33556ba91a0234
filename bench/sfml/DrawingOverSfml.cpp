// Our sprite and text drawing beside SFML 2.5 on the same scenes, frame for
// frame in one run, each side in its own window of 1920 x 1080 on the same X
// server (run under Xvfb, see the README). A frame is timed from the clear to
// the end of the buffer swap, which on a software rasteriser waits for every
// pixel. Each benchmark reports the median frame of each side and the ratio
// ours / SFML (above 1 is slower).
//
// "Sprites": N tinted 64 x 64 sprites of one 540 x 540 white texture, drawn
// in index order, in one view, two (top and bottom halves at full scale,
// each drawing every sprite) or four (the whole world in each quadrant at
// half scale). SFML draws them one sprite a call and, separately, as one
// vertex array rebuilt every frame and drawn once a view.
// "Text": 20 texts of 100 printable characters at 24 px in one and four views.
// "batched" switches our side between drawing in batches and one draw a quad.
//
// Like for like: SFML's window has no depth or stencil buffer, as ours has
// none, its texture is filtered and wrapped as ours, it blends as we do, its context stays
// current between frames as ours does, and the sides take turns at going
// first. Both contexts live in one process, so Mesa's LP_NUM_THREADS gives
// both the same number of rasteriser threads.
//
// SFML runs on a thread of its own, so each library keeps its context
// current on its own thread and neither sees the other's GL state.
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr float SpriteSize = 64.0f;
constexpr int TextCount = 20;
constexpr int TextLength = 100;
constexpr int TextPixels = 24;
const char* const TexturePath = "Data/Assets/White540.png";
const sf::Color Clear(77, 77, 77);
// Our blending (source alpha, one minus source alpha) on colour and alpha
// alike; SFML's default adds the source alpha unscaled.
const sf::BlendMode SameBlend(sf::BlendMode::SrcAlpha, sf::BlendMode::OneMinusSrcAlpha);

using Clock = std::chrono::steady_clock;

// The scenes' 32-bit generator: u() in [0, 1) after each update.
struct Lcg
{
    std::uint32_t s = 12345u;
    float u()
    {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

struct SpriteSpec
{
    float x, y; // top-left corner, pixels from the top left of the world
    std::uint8_t r, g, b;
};

std::vector<SpriteSpec> MakeSprites(int count)
{
    Lcg lcg;
    std::vector<SpriteSpec> sprites;
    for (int i = 0; i < count; ++i)
    {
        SpriteSpec s{};
        s.x = lcg.u() * Width;
        s.y = lcg.u() * Height;
        s.r = static_cast<std::uint8_t>(64 + static_cast<int>(lcg.u() * 192));
        s.g = static_cast<std::uint8_t>(64 + static_cast<int>(lcg.u() * 192));
        s.b = static_cast<std::uint8_t>(64 + static_cast<int>(lcg.u() * 192));
        sprites.push_back(s);
    }
    return sprites;
}

std::vector<std::string> MakeTexts()
{
    Lcg lcg;
    std::vector<std::string> texts;
    for (int i = 0; i < TextCount; ++i)
    {
        std::string text;
        for (int k = 0; k < TextLength; ++k)
            text.push_back(static_cast<char>(32 + static_cast<int>(lcg.u() * 95)));
        texts.push_back(text);
    }
    return texts;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ---- Our side ----

bool EnsureOurWindow()
{
    static const bool ready = [] {
        // Both sides present through the same X server, so the swap costs alike.
        if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") != nullptr)
            setenv("SDL_VIDEODRIVER", "x11", 1);
        if (!PlatformWindow::Create("ours", Width, Height, false, false))
            return false;
        std::string error;
        return GLContext::Create(error);
    }();
    return ready;
}

struct OurScene
{
    std::unique_ptr<GraphicsSystem> graphics;
    std::unique_ptr<FontSystem> fonts;
    std::vector<std::unique_ptr<GameObject>> objects;

    OurScene(int views, bool batched)
    {
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        graphics->views.SetSplitScreen(views);
        graphics->batched = batched;
    }

    ~OurScene()
    {
        objects.clear();
        fonts.reset();
        graphics.reset();
    }

    GameObject* Add(const char* name)
    {
        objects.push_back(std::make_unique<GameObject>(name));
        return objects.back().get();
    }

    void AddSprites(const std::vector<SpriteSpec>& sprites)
    {
        for (const SpriteSpec& s : sprites)
        {
            GameObject* object = Add("sprite");
            // World pixels centred on the screen, y up; a position is in units of 100 pixels.
            object->transform.SetLocalPosition({(s.x + SpriteSize / 2.0f - Width / 2.0f) / 100.0f,
                                                (Height / 2.0f - s.y - SpriteSize / 2.0f) / 100.0f});
            auto* renderer = object->AddComponent<SpriteRenderer>();
            renderer->SetTexture(true, true, TexturePath, 1.0f, 1.0f);
            renderer->sprite.SetSize(SpriteSize / renderer->sprite.frameSize.x,
                                     SpriteSize / renderer->sprite.frameSize.y);
            const float tint[4] = {s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, 1.0f};
            std::copy(tint, tint + 4, renderer->sprite.colour);
        }
    }

    void AddTexts(const std::vector<std::string>& texts)
    {
        fonts = std::make_unique<FontSystem>();
        fonts->Initialize();
        fonts->Update();
        for (int i = 0; i < TextCount; ++i)
        {
            GameObject* object = Add("text");
            // The baseline about one ascent below the top of the line; the
            // component hangs the text half its size lower than its position.
            const float top = 40.0f + 50.0f * static_cast<float>(i);
            object->transform.SetLocalPosition({(60.0f - Width / 2.0f) / 100.0f,
                                                (Height / 2.0f - top - 0.75f * TextPixels) / 100.0f +
                                                    TextPixels / 400.0f});
            auto* text = object->AddComponent<TextRenderer>();
            // Text that follows its object is drawn at twice its size in a
            // view at full scale (and at its size in a view at half scale),
            // so half the size gives SFML's glyphs: 24 px in one view, 12 px
            // in each of four.
            text->fontSize = TextPixels / 2.0f;
            std::fill(text->fontColour, text->fontColour + 4, 1.0f);
            text->SetText(texts[static_cast<std::size_t>(i)]);
        }
    }

    // Clear, the lists, the swap; drawn is the time until every pixel is
    // drawn (glFinish), before the swap.
    Clock::duration Frame(Clock::duration* drawn = nullptr)
    {
        const auto start = Clock::now();
        glClearColor(Clear.r / 255.0f, Clear.g / 255.0f, Clear.b / 255.0f, 1.0f);
        graphics->BeginFrame();
        graphics->Update();
        glFinish();
        if (drawn != nullptr)
            *drawn = Clock::now() - start;
        graphics->SwapBuffers();
        return Clock::now() - start;
    }
};

// ---- SFML's side, on its own thread ----

class PeerThread
{
public:
    PeerThread() : worker([this] { Loop(); }) {}
    ~PeerThread()
    {
        Run([this] { quit = true; });
        worker.join();
    }

    // Runs job on the peer thread and waits for it.
    void Run(std::function<void()> job)
    {
        std::unique_lock<std::mutex> lock(mutex);
        pending = std::move(job);
        wake.notify_all();
        done.wait(lock, [this] { return !pending; });
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!quit)
        {
            wake.wait(lock, [this] { return static_cast<bool>(pending); });
            pending();
            pending = nullptr;
            done.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::function<void()> pending;
    bool quit = false;
    std::thread worker;
};

struct Peer
{
    PeerThread thread;
    std::unique_ptr<sf::RenderWindow> window;
    sf::Texture texture;
    sf::Font font;
    std::vector<sf::View> views;
    std::vector<sf::Sprite> sprites;
    sf::VertexArray vertices{sf::Triangles};
    std::vector<sf::Text> texts;
    bool ready = false;

    Peer()
    {
        thread.Run([this] {
            if (std::getenv("DISPLAY") == nullptr)
                return;
            // Neither our window nor SFML's default one has a depth or
            // stencil buffer: Mesa's software rasteriser takes its rectangle
            // and linear fast paths only without them. HV_PEER_DEPTH_BUFFER=1
            // gives SFML's window depth 24 and stencil 8, to show what the
            // fast paths are worth to it.
            const char* depthBuffer = std::getenv("HV_PEER_DEPTH_BUFFER");
            const bool depth = depthBuffer != nullptr && std::string(depthBuffer) == "1";
            window = std::make_unique<sf::RenderWindow>(sf::VideoMode(Width, Height), "SFML",
                                                        sf::Style::Titlebar | sf::Style::Close,
                                                        sf::ContextSettings(depth ? 24 : 0, depth ? 8 : 0));
            window->setPosition({0, 0});
            window->setVerticalSyncEnabled(false);
            ready = texture.loadFromFile(DataFolder + "Assets/White540.png") &&
                    font.loadFromFile(DataFolder + "Fonts/BerlinSans.ttf");
            // Sampled as our sprites' texture is (linear filter, mirrored
            // repeat), so both sides compute the same texels.
            texture.setSmooth(true);
            sf::Texture::bind(&texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
            sf::Texture::bind(nullptr);
            window->setActive(true);
        });
    }

    ~Peer()
    {
        thread.Run([this] {
            texts.clear();
            sprites.clear();
            window.reset();
        });
    }

    void SetViews(int count)
    {
        thread.Run([this, count] {
            views.clear();
            const sf::Vector2f centre(Width / 2.0f, Height / 2.0f);
            if (count == 1)
                views.emplace_back(centre, sf::Vector2f(Width, Height));
            else if (count == 2)
                for (int i = 0; i < 2; ++i)
                {
                    sf::View view(centre, sf::Vector2f(Width, Height / 2.0f));
                    view.setViewport(sf::FloatRect(0.0f, 0.5f * static_cast<float>(i), 1.0f, 0.5f));
                    views.push_back(view);
                }
            else
                for (int i = 0; i < 4; ++i)
                {
                    sf::View view(centre, sf::Vector2f(Width, Height));
                    view.setViewport(sf::FloatRect(0.5f * static_cast<float>(i % 2),
                                                   0.5f * static_cast<float>(i / 2), 0.5f, 0.5f));
                    views.push_back(view);
                }
        });
    }

    void SetSprites(const std::vector<SpriteSpec>& specs)
    {
        thread.Run([this, &specs] {
            sprites.clear();
            const float scale = SpriteSize / static_cast<float>(texture.getSize().x);
            for (const SpriteSpec& s : specs)
            {
                sf::Sprite sprite(texture);
                sprite.setScale(scale, scale);
                sprite.setPosition(s.x, s.y);
                sprite.setColor(sf::Color(s.r, s.g, s.b, 255));
                sprites.push_back(sprite);
            }
            vertices.resize(sprites.size() * 6);
        });
    }

    void SetTexts(const std::vector<std::string>& strings)
    {
        thread.Run([this, &strings] {
            texts.clear();
            for (int i = 0; i < TextCount; ++i)
            {
                sf::Text text(strings[static_cast<std::size_t>(i)], font, TextPixels);
                text.setFillColor(sf::Color::White);
                text.setPosition(60.0f, 40.0f + 50.0f * static_cast<float>(i));
                texts.push_back(text);
            }
        });
    }

    // The time until the last pixel, before the swap, of the latest frame.
    Clock::duration drawn{};

    template <typename Draw>
    Clock::duration Frame(Draw&& draw)
    {
        Clock::duration elapsed{};
        // The window's context stays current on this thread from its
        // creation on, as in a program with one window: made current anew
        // each frame, it would revalidate its drawable after the last swap
        // (a round trip to the X server) before the clock starts, where our
        // side pays that at its first call of the frame.
        thread.Run([&] {
            const auto start = Clock::now();
            window->clear(Clear);
            draw();
            glFinish();
            drawn = Clock::now() - start;
            window->display();
            elapsed = Clock::now() - start;
        });
        return elapsed;
    }

    Clock::duration SpritesPerCall()
    {
        return Frame([this] {
            for (const sf::View& view : views)
            {
                window->setView(view);
                for (const sf::Sprite& sprite : sprites)
                    window->draw(sprite, SameBlend);
            }
        });
    }

    // The corners of every sprite through its transform, then one draw a view.
    Clock::duration SpritesInOneArray()
    {
        return Frame([this] {
            const sf::Vector2f size(texture.getSize());
            for (std::size_t i = 0; i < sprites.size(); ++i)
            {
                const sf::Transform& t = sprites[i].getTransform();
                const sf::Color colour = sprites[i].getColor();
                const sf::Vector2f corners[4] = {t.transformPoint(0.0f, 0.0f), t.transformPoint(size.x, 0.0f),
                                                 t.transformPoint(0.0f, size.y), t.transformPoint(size.x, size.y)};
                const sf::Vector2f uv[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {0.0f, size.y}, {size.x, size.y}};
                const int order[6] = {0, 1, 2, 1, 3, 2};
                for (int k = 0; k < 6; ++k)
                    vertices[i * 6 + static_cast<std::size_t>(k)] = sf::Vertex(corners[order[k]], colour, uv[order[k]]);
            }
            for (const sf::View& view : views)
            {
                window->setView(view);
                sf::RenderStates states(SameBlend);
                states.texture = &texture;
                window->draw(vertices, states);
            }
        });
    }

    Clock::duration Texts()
    {
        return Frame([this] {
            for (const sf::View& view : views)
            {
                window->setView(view);
                for (const sf::Text& text : texts)
                    window->draw(text, SameBlend);
            }
        });
    }
};

Peer* GetPeer()
{
    static std::unique_ptr<Peer> peer = std::make_unique<Peer>();
    return peer->ready ? peer.get() : nullptr;
}

// Medians of whole frames and of the drawing before the swap, and the ratio of the frames.
struct Times
{
    std::vector<double> frames;
    std::vector<double> drawn;
    void Add(Clock::duration frame, Clock::duration beforeSwap)
    {
        frames.push_back(Milliseconds(frame));
        drawn.push_back(Milliseconds(beforeSwap));
    }
};

void Report(benchmark::State& state, const char* name, const Times& ours, const Times& theirs)
{
    const double a = Median(ours.frames);
    const double b = Median(theirs.frames);
    state.counters["ours_ms"] = a;
    state.counters["ours_draw_ms"] = Median(ours.drawn);
    state.counters[std::string(name) + "_ms"] = b;
    state.counters[std::string(name) + "_draw_ms"] = Median(theirs.drawn);
    state.counters[std::string("ratio_") + name] = b > 0.0 ? a / b : 0.0;
}

void BM_Sprites(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int views = static_cast<int>(state.range(1));
    const bool batched = state.range(2) != 0;
    Peer* peer = GetPeer();
    if (!EnsureOurWindow() || peer == nullptr)
    {
        state.SkipWithError("needs an X display (run under xvfb-run) and the data folder");
        return;
    }
    const std::vector<SpriteSpec> specs = MakeSprites(count);
    OurScene ours(views, batched);
    ours.AddSprites(specs);
    peer->SetViews(views);
    peer->SetSprites(specs);

    Times ourTimes, callTimes, arrayTimes;
    // One unmeasured frame each: textures uploaded, buffers sized.
    ours.Frame();
    peer->SpritesPerCall();
    peer->SpritesInOneArray();
    const std::function<void()> sides[3] = {
        [&] {
            Clock::duration drawn{};
            const Clock::duration frame = ours.Frame(&drawn);
            ourTimes.Add(frame, drawn);
            state.SetIterationTime(std::chrono::duration<double>(frame).count());
        },
        [&] { callTimes.Add(peer->SpritesPerCall(), peer->drawn); },
        [&] { arrayTimes.Add(peer->SpritesInOneArray(), peer->drawn); }};
    int turn = 0;
    for (auto _ : state)
    {
        // Each side goes first in turn, so none always follows the same one.
        for (int k = 0; k < 3; ++k)
            sides[(turn + k) % 3]();
        turn = (turn + 1) % 3;
    }
    Report(state, "sfml_calls", ourTimes, callTimes);
    Report(state, "sfml_array", ourTimes, arrayTimes);
}

void BM_Text(benchmark::State& state)
{
    const int views = static_cast<int>(state.range(0));
    const bool batched = state.range(1) != 0;
    Peer* peer = GetPeer();
    if (!EnsureOurWindow() || peer == nullptr)
    {
        state.SkipWithError("needs an X display (run under xvfb-run) and the data folder");
        return;
    }
    const std::vector<std::string> texts = MakeTexts();
    OurScene ours(views, batched);
    ours.AddTexts(texts);
    peer->SetViews(views);
    peer->SetTexts(texts);

    Times ourTimes, theirTimes;
    ours.Frame();
    peer->Texts();
    bool oursFirst = true;
    for (auto _ : state)
    {
        if (!oursFirst)
            theirTimes.Add(peer->Texts(), peer->drawn);
        Clock::duration drawn{};
        const Clock::duration frame = ours.Frame(&drawn);
        ourTimes.Add(frame, drawn);
        state.SetIterationTime(std::chrono::duration<double>(frame).count());
        if (oursFirst)
            theirTimes.Add(peer->Texts(), peer->drawn);
        oursFirst = !oursFirst;
    }
    Report(state, "sfml_text", ourTimes, theirTimes);
}
}

BENCHMARK(BM_Sprites)
    ->ArgNames({"sprites", "views", "batched"})
    ->ArgsProduct({{1000, 5000}, {1, 2, 4}, {0, 1}})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text)
    ->ArgNames({"views", "batched"})
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
