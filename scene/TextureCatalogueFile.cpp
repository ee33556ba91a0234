// The texture catalogue "Data/Assets/Animator.xml": every catalogue image with
// its path, alpha flag, slicing and named animations. Every element is a
// child of the root and is found by its indexed name.
#include "engine/DebugSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteComponent.h"
#include "graphics/TextureManager.h"
#include "platform/FileSystem.h"
#include "scene/XmlLookup.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace
{
// Empty until SetTextureCataloguedHook fills it. It is shared by the whole program rather than
// held by one FileSystem.
std::function<void(bool, const std::string&, const std::string&, const Vector2&)> cataloguedHook;

const std::string cataloguePath = std::string("Data/Assets/Animator") + ".xml";

// Builds element and attribute names alike. Saving and loading must use the same base and index,
// or the loader will not find what was saved.
std::string Indexed(const char* base, std::size_t index) { return IndexedName(base, static_cast<int>(index)); }

// Columns and rows divide the image into frames: below one (or not a number)
// there is no frame to show, so the image counts as one frame that way.
float FrameCount(float value, const std::string& imageName, const char* what)
{
    // Only the range is checked, so a fraction such as 2.5 passes unchanged, while 0 becomes 1 and
    // is logged.
    if (value >= 1.0f && value <= static_cast<float>(SpriteComponent::MaxSheetFrames))
        return value;
    DebugSystem::LogAndPrint(cataloguePath + ": image " + imageName + " has " + what + " below 1 or beyond " +
                             std::to_string(SpriteComponent::MaxSheetFrames) + "; using 1");
    return 1.0f;
}
} // namespace

// Rebuilds the whole catalogue from the texture manager. Under the root come the image count, then
// each image followed directly by its animations, all as siblings. Returns false, after logging,
// when there is no graphics service or the file cannot be written.
bool FileSystem::SaveTextureLibrary()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
    {
        DebugSystem::LogAndPrint("SaveTextureLibrary : no texture library to write to " + cataloguePath);
        return false;
    }
    TextureManager& textures = graphics->textureManager;

    XMLDocument* document = FetchDocument(cataloguePath);
    // Emptied first, since anything the fetched document already holds would otherwise be saved
    // beside the new root.
    document->Clear();
    XMLElement* root = document->NewElement("TextureLibrary");
    document->InsertFirstChild(root);
    XMLElement* libraryData = document->NewElement("TextureLibraryData");
    libraryData->SetAttribute("Name", "TextureLibraryData");
    // The loader's image loop runs up to this count, so it must equal the number of TextureData
    // elements written below.
    libraryData->SetAttribute("Size", static_cast<unsigned>(textures.GetLibrary().size()));
    root->InsertEndChild(libraryData);

    // The index is just the image's place in this walk, so the same image may get another number
    // in a later save. Its identity is the ImageName attribute.
    std::size_t i = 0;
    for (const auto& [imageName, entry] : textures.GetLibrary())
    {
        XMLElement* image = document->NewElement(Indexed("TextureData", i).c_str());
        image->SetAttribute(Indexed("ImageName", i).c_str(), imageName.c_str());
        image->SetAttribute(Indexed("PathName", i).c_str(), entry.path.c_str());
        image->SetAttribute(Indexed("UVx", i).c_str(), entry.columns);
        image->SetAttribute(Indexed("UVy", i).c_str(), entry.rows);
        image->SetAttribute(Indexed("Png", i).c_str(), entry.alpha);
        const std::vector<AnimationFrame>& frames = textures.GetAnimationFrames(imageName);
        // Tells the loader how many animation elements to look for under this image's index.
        image->SetAttribute(Indexed("AnimSize", i).c_str(), static_cast<int>(frames.size()));
        root->InsertEndChild(image);

        for (std::size_t j = 0; j < frames.size(); ++j)
        {
            const AnimationFrame& frame = frames[j];
            // Animations sit beside the images, not inside them, so the element name needs both
            // indices: the second animation of image 3 joins the AnimationData name for 3 with the
            // frame name for 1. Its attributes need only j.
            XMLElement* animation =
                document->NewElement((Indexed("AnimationData", i) + Indexed("frame", j)).c_str());
            animation->SetAttribute(Indexed("FrameName", j).c_str(), frame.name.c_str());
            animation->SetAttribute(Indexed("startX", j).c_str(), frame.startColumn);
            animation->SetAttribute(Indexed("startY", j).c_str(), frame.startRow);
            animation->SetAttribute(Indexed("EndX", j).c_str(), frame.endColumn);
            animation->SetAttribute(Indexed("EndY", j).c_str(), frame.endRow);
            animation->SetAttribute(Indexed("Speed", j).c_str(), frame.speed);
            root->InsertEndChild(animation);
        }
        // Advances only after the animation loop, whose element names still use this image's
        // index.
        ++i;
    }

    if (!SaveDocument(*document, cataloguePath))
    {
        DebugSystem::LogAndPrint("SaveTextureLibrary : could not write " + cataloguePath);
        return false;
    }
    return true;
}

// Appends each image's animations to the texture manager and passes its path, alpha flag and
// slicing to the hook. Those three are not stored here, so with no hook set only the animations
// are kept.
void FileSystem::LoadTextureLibrary()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
    {
        DebugSystem::LogAndPrint("LoadTextureLibrary : no graphics service to hold " + cataloguePath);
        return;
    }
    TextureManager& textures = graphics->textureManager;

    XMLElement* root = XmlLookup::Root(FetchDocument(cataloguePath));
    XMLElement* libraryData = XmlLookup::Fetch(root, "TextureLibraryData");
    unsigned size = 0;
    if (!XmlLookup::UnsignedAttribute(libraryData, "Size", size))
        DebugSystem::LogAndPrint(cataloguePath + ": TextureLibraryData has no usable Size; no image is read");

    // A Size beyond the elements present ends at the first missing one, so
    // the count never drives the work on its own.
    for (unsigned i = 0; i < size; ++i)
    {
        const std::string imageElement = Indexed("TextureData", i);
        XMLElement* image = XmlLookup::Fetch(root, imageElement.c_str());
        const char* imageName = image->Attribute(Indexed("ImageName", i).c_str());
        const char* path = image->Attribute(Indexed("PathName", i).c_str());
        // Attribute returns null for an absent attribute, and building a std::string from null is
        // undefined, so both are tested before use. If both are absent, the message names only
        // ImageName. A skipped image gets no animations and no hook call.
        if (imageName == nullptr || path == nullptr)
        {
            DebugSystem::LogAndPrint(cataloguePath + ": " + imageElement + " has no " +
                                     (imageName == nullptr ? "ImageName" : "PathName") + "; image skipped");
            continue;
        }
        // Zero lies below what FrameCount accepts, so a count that is not filled in becomes 1 and
        // is logged.
        Vector2 slicing{0.0f, 0.0f};
        XmlLookup::FloatAttribute(image, Indexed("UVx", i).c_str(), slicing.x);
        XmlLookup::FloatAttribute(image, Indexed("UVy", i).c_str(), slicing.y);
        slicing.x = FrameCount(slicing.x, imageName, "columns");
        slicing.y = FrameCount(slicing.y, imageName, "rows");
        bool alpha = false;
        XmlLookup::BoolAttribute(image, Indexed("Png", i).c_str(), alpha);
        unsigned animationCount = 0;
        // The presence test comes first, so an image without AnimSize quietly has no animations;
        // only one that is present but unreadable is logged.
        if (image->Attribute(Indexed("AnimSize", i).c_str()) != nullptr &&
            !XmlLookup::UnsignedAttribute(image, Indexed("AnimSize", i).c_str(), animationCount))
            DebugSystem::LogAndPrint(cataloguePath + ": " + imageElement + " has an unusable AnimSize");

        // Appended after any animations already known under that name.
        std::vector<AnimationFrame>& frames = textures.GetAnimationFrames(imageName);
        // Growing the vector may move its elements but not the vector itself, so the frames
        // reference stays valid throughout.
        for (unsigned j = 0; j < animationCount; ++j)
        {
            const std::string animationElement = Indexed("AnimationData", i) + Indexed("frame", j);
            XMLElement* animation = XmlLookup::Fetch(root, animationElement.c_str());
            const char* frameName = animation->Attribute(Indexed("FrameName", j).c_str());
            // A skipped animation leaves no gap in the list: if number 0 has no name, number 1
            // takes its place. The index j therefore follows the file and not the position in
            // frames.
            if (frameName == nullptr)
            {
                DebugSystem::LogAndPrint(cataloguePath + ": " + animationElement +
                                         " has no FrameName; animation skipped");
                continue;
            }
            AnimationFrame frame;
            frame.name = frameName;
            // The edit buffer keeps what fits; the name itself stays whole.
            std::strncpy(frame.nameBuffer, frameName, sizeof(frame.nameBuffer) - 1);
            // strncpy writes no terminator when the name fills the space it is given, so the last
            // byte is set by hand.
            frame.nameBuffer[sizeof(frame.nameBuffer) - 1] = '\0';
            XmlLookup::FloatAttribute(animation, Indexed("startX", j).c_str(), frame.startColumn);
            XmlLookup::FloatAttribute(animation, Indexed("startY", j).c_str(), frame.startRow);
            XmlLookup::FloatAttribute(animation, Indexed("EndX", j).c_str(), frame.endColumn);
            XmlLookup::FloatAttribute(animation, Indexed("EndY", j).c_str(), frame.endRow);
            XmlLookup::FloatAttribute(animation, Indexed("Speed", j).c_str(), frame.speed);
            // Listed in the order the five values are read above; together with j they give the
            // check the key names to work with.
            static const char* const keyBases[5] = {"startX", "startY", "EndX", "EndY", "Speed"};
            SpriteComponent::CheckStoredFrames(frame, "LoadTextureLibrary", imageName, keyBases, static_cast<int>(j));
            // The list receives a copy, so the check has to come before this line for any change
            // it makes to frame to be kept.
            frames.push_back(frame);
        }

        // Calling an empty std::function throws, hence the test. The image's animations are
        // already in place when the hook runs. The path arrives as a temporary string that ends
        // with the call, so a hook that needs it later must copy it.
        if (cataloguedHook)
            cataloguedHook(alpha, imageName, path, slicing);
    }
}

// Replaces any earlier hook, and an empty one switches the calls off. Set it before
// LoadTextureLibrary, because images already loaded are not reported again.
void FileSystem::SetTextureCataloguedHook(
    std::function<void(bool alpha, const std::string& name, const std::string& path, const Vector2& slicing)> hook)
{
    cataloguedHook = std::move(hook);
}
