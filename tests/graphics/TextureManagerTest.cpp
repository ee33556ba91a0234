// The texture cache: one slot per (path, mirrored, alpha), one upload per
// (path, alpha), channel handling,
// the row alignment of RGB uploads, and pictures that cannot be read.
#include "GraphicsTestSupport.h"

#include <fstream>

using namespace gfxtest;

namespace
{
// Returns level 0 of the upload, tightly packed, in the row order it was sent. The buffer is sized
// from the texture's recorded width and height, which stay the picture's even when one texel was
// uploaded for a one-colour picture. In that case just the first texel is filled and the rest of
// the vector stays zero, so callers with such pictures may look at the first texel alone.
std::vector<unsigned char> ReadBack(const Texture* texture, bool alpha)
{
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(texture->width * texture->height * channels));
    glBindTexture(GL_TEXTURE_2D, texture->name);
    // With the default pack alignment of 4, a 3-texel RGB row of 9 bytes would be padded to 12,
    // and three rows would run past the 27 bytes allocated. The setting stays on the context
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// The wrap mode a slot draws with: its sampler's.
int WrapS(const Texture* texture)
{
    // Slots can share one GL texture, so the wrap mode cannot live on the texture itself. A bound
    // sampler object overrides the texture's own parameters.
    GLint wrap = 0;
    glGetSamplerParameteriv(texture->sampler, GL_TEXTURE_WRAP_S, &wrap);
    return wrap;
}
}

TEST_F(GraphicsTest, EachCombinationIsLoadedOnceIntoItsOwnSlot)
{
    // Two 16-pixel blocks side by side make the 32 x 16 picture whose size is checked below.
    WriteBlocks(Picture("sheet.png"), {{red, green}}, 16);
    TextureManager& manager = graphics->textureManager;
    // Slots are counted relative to this, so whatever the cache already holds does not matter.
    const std::size_t before = manager.SlotCount();
    float w = 0, h = 0;
    Texture* first = manager.LoadTexture(&w, &h, true, true, Picture("sheet.png"));
    EXPECT_EQ(w, 32.0f);
    EXPECT_EQ(h, 16.0f);
    // Cleared so that the second call has to report the size itself, even though it finds the slot
    // already loaded.
    w = h = 0;
    Texture* again = manager.LoadTexture(&w, &h, true, true, Picture("sheet.png"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(w, 32.0f);
    EXPECT_EQ(manager.SlotCount(), before + 1);

    // The other wrap mode is a slot of its own over the same upload.
    Texture* plain = manager.LoadTexture(nullptr, nullptr, false, true, Picture("sheet.png"));
    EXPECT_NE(plain, first);
    EXPECT_EQ(plain->name, first->name);
    EXPECT_NE(plain->sampler, first->sampler);
    EXPECT_EQ(WrapS(first), GL_MIRRORED_REPEAT);
    EXPECT_EQ(WrapS(plain), GL_REPEAT);
    // A slot that reuses an upload decodes nothing new, so size and opacity have to match those of
    // the slot that loaded it.
    EXPECT_EQ(plain->width, 32.0f);
    EXPECT_EQ(plain->opaque, first->opaque);
    EXPECT_EQ(manager.SlotCount(), before + 2);
    // Without alpha it is another upload: its texels have three channels.
    Texture* rgb = manager.LoadTexture(nullptr, nullptr, false, false, Picture("sheet.png"));
    EXPECT_NE(rgb->name, first->name);
    EXPECT_EQ(WrapS(rgb), GL_REPEAT);
    // The two flags follow the path as digits. Both are set here, so this does not pin down which
    // one comes first.
    EXPECT_EQ(TextureManager::MakeKey("Data/Assets/White540.png", true, true), "Data/Assets/White540.png11");
}

TEST_F(GraphicsTest, ChannelsFollowTheAlphaRequest)
{
    // A JPEG asked for with alpha comes back opaque; a transparent PNG asked
    // for without alpha loses its transparency.
    WriteBlocks(Picture("photo.jpg"), {{white}}, 16, 3);
    // Fully transparent but with a distinct colour, so that dropping the alpha can be told apart
    // from blending the colour away.
    WriteBlocks(Picture("clear.png"), {{Rgba{10, 200, 30, 0}}}, 16);
    TextureManager& manager = graphics->textureManager;
    Texture* photo = manager.LoadTexture(nullptr, nullptr, false, true, Picture("photo.jpg"));
    const auto photoPixels = ReadBack(photo, true);
    EXPECT_EQ(photoPixels[3], 255);
    Texture* clear = manager.LoadTexture(nullptr, nullptr, false, false, Picture("clear.png"));
    // Receives the number of alpha bits the texture stores, not a format; 0 means it has no alpha
    // channel at all.
    GLint internalFormat = 0;
    glBindTexture(GL_TEXTURE_2D, clear->name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &internalFormat);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(internalFormat, 0);
    // Reading a three-channel texture as RGBA makes GL supply full alpha, hence 255. The green of
    // 200 shows that the colour was kept as it was in the file.
    const auto withAlpha = ReadBack(clear, true);
    EXPECT_EQ(withAlpha[3], 255);
    EXPECT_EQ(withAlpha[1], 200);
}

TEST_F(GraphicsTest, RgbImagesWithOddRowsUploadTexelExact)
{
    // 3 x 3 RGB: 9-byte rows, which a 4-byte unpack alignment would skew.
    const std::vector<std::vector<Rgba>> colours = {
        {red, green, blue}, {yellow, white, black}, {Rgba{10, 20, 30, 255}, Rgba{40, 50, 60, 255}, Rgba{70, 80, 90, 255}}};
    WriteBlocks(Picture("odd.png"), colours, 1, 3);
    Texture* texture = graphics->textureManager.LoadTexture(nullptr, nullptr, false, false, Picture("odd.png"));
    // The loops below index nine texels, so a wrong size has to stop the test here.
    ASSERT_EQ(texture->width, 3.0f);
    const auto pixels = ReadBack(texture, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(pixels[static_cast<std::size_t>((y * 3 + x) * 3 + k)], colours[y][x][k])
                    << "texel " << x << ", " << y;
}

TEST_F(GraphicsTest, UnreadablePicturesGiveThePlaceholderAndOneLogLine)
{
    {
        // The inner scope closes the stream, so the bytes are on disk before anything loads the
        // file.
        std::ofstream corrupt(Picture("corrupt.png"), std::ios::binary);
        corrupt << "this is not a picture";
    }
    WriteBlocks(Picture("whole.png"), {{red}}, 64);
    {
        std::ifstream whole(Picture("whole.png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream truncated(Picture("truncated.png"), std::ios::binary);
        // The first half still begins with the PNG signature, so this file is not turned away as
        // an unknown format like the corrupt one.
        truncated << bytes.substr(0, bytes.size() / 2);
    }
    {
        // A header claiming more pixels than the loader decodes: refused
        // before any allocation of that size.
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 0, 0x27, 0x10, 0, 0, 0x27, 0x10, 8, 6, 0, 0, 0, 0, 0, 0, 0};
        std::ofstream huge(Picture("huge.png"), std::ios::binary);
        huge.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    // The reason is checked where the decoder itself would not refuse the
    // file, or would not refuse it before harm.
    struct Case
    {
        std::string path;
        const char* reason;
    };
    // Relative to the working directory. Run from elsewhere, these files would be missing and
    // still give a placeholder; the reason check is what would fail then.
    const std::string regressions = "tests/data/fuzz-regressions/image/";
    const Case cases[] = {
        {Picture("missing.png"), ""},
        {Picture("corrupt.png"), "not a PNG or JPEG file"},
        {Picture("truncated.png"), ""},
        {Picture("huge.png"), "10000 x 10000 pixels"},
        {regressions + "gif-screen-claims-1GB.gif", "not a PNG or JPEG file"},
        {regressions + "pnm-width-overflows.pgm", "not a PNG or JPEG file"},
        {regressions + "jpeg-huffman-table-overflows.jpg", "a Huffman table with more than 256 codes"},
        {regressions + "png-empty-first-idat.png", "an empty first IDAT chunk"},
        {regressions + "png-chunk-claims-2GB.png", "a chunk claiming 1939472405 bytes, past the end of the file"},
        {regressions + "jpeg-scan-uses-undefined-table.jpg", "a scan using a Huffman table the file never defines"},
    };
    for (const Case& c : cases)
    {
        const std::string& path = c.path;
        SCOPED_TRACE(path);
        ::testing::internal::CaptureStdout();
        // Impossible sizes, so the checks below prove that a failed load writes both.
        float w = -1, h = -1;
        Texture* texture = graphics->textureManager.LoadTexture(&w, &h, true, true, path);
        // The same key again: the failure has to be remembered with its placeholder, or the file
        // would be read and logged a second time.
        graphics->textureManager.LoadTexture(&w, &h, true, true, path);
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture->name, 0u);
        EXPECT_EQ(w, static_cast<float>(TextureManager::placeholderSize));
        EXPECT_EQ(h, static_cast<float>(TextureManager::placeholderSize));
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_NE(out.find(path), std::string::npos) << out;
        // Counts the lines from both loads together.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }

    // On screen: loud magenta and black, not nothing.
    GameObject* object = MakeObject("broken");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    ::testing::internal::CaptureStdout();
    // The path and both flags are those of the first case above. Output is captured around the
    // call to keep log lines out of the test's own output.
    sprite->SetTexture(true, true, Picture("missing.png"), 1, 1);
    ::testing::internal::GetCapturedStdout();
    object->transform.SetLocalScale({10.0f, 10.0f});
    DrawLists();
    // Row 83 runs through the middle of a row of checker cells (8 texels,
    // about 13 window pixels each), away from the filtered cell edges.
    int magenta = 0, dark = 0;
    // 50 samples over 100 pixels cross about seven cells, so each colour should get roughly half.
    // Asking for more than 5 leaves room for samples that land on blended edges.
    for (int x = 110; x < 210; x += 2)
    {
        const Rgba c = ReadPixel(x, 83);
        magenta += Near(c, Rgba{255, 0, 255, 255}, 40) ? 1 : 0;
        dark += Near(c, black, 40) ? 1 : 0;
    }
    EXPECT_GT(dark, 5);
    EXPECT_GT(magenta, 5);
}

TEST_F(GraphicsTest, CatalogueLookupsInsertEmptyEntries)
{
    TextureManager& manager = graphics->textureManager;
    // The copy is empty, yet asking for it leaves an entry behind, which the next line finds.
    EXPECT_TRUE(manager.CopyAnimationFrames("nothing.png").empty());
    EXPECT_EQ(manager.GetAllAnimationFrames().count("nothing.png"), 1u);
    // The reference leads into the catalogue itself: a frame added through it shows in the next
    // copy.
    std::vector<AnimationFrame>& frames = manager.GetAnimationFrames("walk.png");
    frames.emplace_back();
    frames.back().name = "Walk";
    EXPECT_EQ(manager.CopyAnimationFrames("walk.png").size(), 1u);
    // The first lookup of a name creates its entry, so these are the defaults: a sheet of one
    // cell, without alpha or a texture.
    const TextureLibraryEntry& entry = manager.GetLibraryEntry("walk.png");
    EXPECT_EQ(entry.columns, 1.0f);
    EXPECT_EQ(entry.rows, 1.0f);
    EXPECT_FALSE(entry.alpha);
    EXPECT_EQ(entry.mirroredTexture, nullptr);
    // Whichever separator comes last ends the directory part, even when both kinds are mixed, and
    // the case of the name is kept.
    EXPECT_EQ(TextureManager::ImageNameFromPath("Data/Assets\\UI/Cursor_Hands.PNG"), "Cursor_Hands.PNG");
    EXPECT_EQ(TextureManager::ImageNameFromPath("Data\\Assets\\a.png"), "a.png");
    EXPECT_EQ(TextureManager::ImageNameFromPath("b.png"), "b.png");
}

TEST_F(GraphicsTest, APictureOfOneColourIsUploadedAsOneTexelAndDrawsAsBefore)
{
    const Rgba veil{0, 0, 0, 168};
    const Rgba plum{120, 40, 90, 255};
    WriteBlocks(Picture("veil.png"), {{veil}}, 16);
    WriteBlocks(Picture("plum_rgb.png"), {{plum}}, 16, 3);
    // Blocks of 8 in a 2 x 2 grid give 16 x 16, the same size as the other two pictures, so one
    // width check serves all the cases.
    WriteBlocks(Picture("two.png"), {{veil, veil}, {veil, plum}}, 8);
    struct Case
    {
        const char* file;
        bool alpha;
        bool uniform;
        Rgba texel;
    };
    const Case cases[] = {
        {"veil.png", true, true, veil},
        {"plum_rgb.png", false, true, plum},
        {"plum_rgb.png", true, true, plum},
        {"two.png", true, false, {}}, // only the last texel differs
    };
    for (const Case& c : cases)
    {
        const Texture* texture = graphics->textureManager.LoadTexture(nullptr, nullptr, false, c.alpha, Picture(c.file));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->uniform, c.uniform) << c.file;
        EXPECT_EQ(texture->width, 16.0f) << c.file << ": the picture's size, whatever was uploaded";
        GLint uploadedWidth = 0;
        glBindTexture(GL_TEXTURE_2D, texture->name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &uploadedWidth);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(uploadedWidth, c.uniform ? 1 : 16) << c.file;
        // A picture that is not uniform has no single colour to compare, so the loop condition
        // skips it.
        for (std::size_t k = 0; k < 4 && c.uniform; ++k)
            EXPECT_EQ(texture->texel[k], c.texel[k]) << c.file << ", channel " << k;
    }
    // Drawn over white at a scale and through the mirrored wrap, the veil
    // gives white darkened by its alpha (and the tint's) everywhere it lies.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    auto* veiled = MakeObject("veiled")->AddComponent<SpriteRenderer>();
    veiled->SetTexture(true, true, Picture("veil.png"), 1.0f, 1.0f);
    veiled->sprite.SetSize(200.0f, 200.0f);
    veiled->sprite.colour[3] = 0.5f;
    DrawLists();
    // The clear colour is context state, so it goes back to black for whatever draws next; the
    // frame is already rendered.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // 168 * 0.5 = 84, so the white background drops to 255 - 84 = 171 on each colour channel.
    const int left = 255 - 84; // 168 / 255 * 0.5 of the way to black
    // The window's centre and points near two opposite corners, so a veil that covered just part
    // of the window would show.
    for (const auto& [x, y] : {std::pair{160, 90}, std::pair{5, 5}, std::pair{314, 174}})
        EXPECT_PIXEL(x, y, (Rgba{left, left, left, 255}));
}
