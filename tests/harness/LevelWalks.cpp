/*
 * Reads a level's XML for its walkers, stairs and camera, then plays the level with each walker's
 * run key held one way and then the other, and reports walkers that leave the camera's view or
 * hardly move. ReadLevel gathers the facts through the recursive Collect. WalkEveryWay gives each
 * start an equal slot of frames and queues the keys for all slots up front, while a frame-end hook
 * maps the current frame back to its slot. Script and hook share that slot arithmetic, so a change
 * to one must be made in the other.
 */
#include "harness/LevelWalks.h"

#include "harness/ScriptedPlay.h"

#include "engine/Vector2.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

using tinyxml2::XMLElement;

namespace
{
// 1/64 is exact in binary floating point, so frame times add up without drift.
constexpr float FrameTime = 1.0f / 64.0f;
constexpr float ViewHalfWidth = 9.6f;
constexpr float ViewHalfHeight = 5.4f;
// Frames after a start is set up in which the characters come to rest, about half a second; no key
// is down and no position is judged.
constexpr int SettleFrames = 30;

struct Walker
{
    std::string name;
    // Picks the A and D keys instead of the arrow keys, see keysOf.
    bool ponta = false;
    float startY = 0.0f;
};

struct Start
{
    // Worded to follow "from" at the end of a problem line.
    std::string what;
    std::optional<Vector2> at; // none: where the level puts the characters
};

struct LevelFacts
{
    bool readable = false;
    std::vector<Walker> walkers;
    std::vector<Start> stairs;
    std::optional<Vector2> camera;  // a camera standing still
    // Not a point: x holds the left limit and y the right one, both as x values of the camera.
    std::optional<Vector2> rigLimits; // a MenuCam rig's left and right limits
};

std::string TextOf(const XMLElement* parent, const char* key, const std::string& fallback = "")
{
    const XMLElement* element = parent != nullptr ? parent->FirstChildElement(key) : nullptr;
    return element != nullptr && element->GetText() != nullptr ? element->GetText() : fallback;
}

float FloatOf(const XMLElement* parent, const char* key, float fallback)
{
    const std::string text = TextOf(parent, key);
    float value = fallback;
    // sscanf takes a leading number and ignores the rest, so "3.5 m" gives 3.5, while a text that
    // starts with no number gives the fallback.
    return !text.empty() && std::sscanf(text.c_str(), "%f", &value) == 1 ? value : fallback;
}

std::vector<const XMLElement*> Entries(const XMLElement* object, const char* list, const char* entry)
{
    std::vector<const XMLElement*> found;
    const XMLElement* listElement = object->FirstChildElement(list);
    for (const XMLElement* e = listElement != nullptr ? listElement->FirstChildElement(entry) : nullptr; e != nullptr;
         e = e->NextSiblingElement(entry))
        found.push_back(e);
    return found;
}

void Collect(const XMLElement* object, LevelFacts& facts)
{
    const std::string name = TextOf(object, "Name");
    const XMLElement* transform = object->FirstChildElement("Transform");
    const XMLElement* global = transform != nullptr ? transform->FirstChildElement("GlobalPosition") : nullptr;
    const Vector2 at = global != nullptr ? Vector2(global->FloatAttribute("X"), global->FloatAttribute("Y")) : Vector2();
    // The first camera in document order is kept. For MenuCam below it is the other way round: a
    // later rig overwrites an earlier one.
    for (const XMLElement* component : Entries(object, "Components", "Component"))
        if (TextOf(component, "Name") == "Camera" && !facts.camera)
            facts.camera = at;
    for (const XMLElement* behaviour : Entries(object, "Behaviors", "Behavior"))
    {
        const std::string kind = TextOf(behaviour, "Name");
        if (kind == "ActionPlayable")
            facts.walkers.push_back({name, TextOf(behaviour, "IsPonta") == "true", at.y});
        else if (kind == "Stairs")
            facts.stairs.push_back({"the stairs " + name, at});
        else if (kind == "MenuCam")
            facts.rigLimits = Vector2(FloatOf(behaviour, "leftLimit", -3.17f), FloatOf(behaviour, "rightLimit", 3.16f));
    }
    // The stored positions are global already, so no parent's offset is added on the way down.
    const XMLElement* children = transform != nullptr ? transform->FirstChildElement("Children") : nullptr;
    for (const XMLElement* child = children != nullptr ? children->FirstChildElement("GameObject") : nullptr;
         child != nullptr; child = child->NextSiblingElement("GameObject"))
        Collect(child, facts);
}

LevelFacts ReadLevel(const std::string& levelFile)
{
    LevelFacts facts;
    tinyxml2::XMLDocument document;
    const std::string path = "Data/Levels/" + levelFile + ".xml";
    // readable stays false here, which tells a broken file from a level that merely has no
    // walkers.
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr)
        return facts;
    facts.readable = true;
    for (const XMLElement* object = document.RootElement()->FirstChildElement("GameObject"); object != nullptr;
         object = object->NextSiblingElement("GameObject"))
        Collect(object, facts);
    return facts;
}

std::string Point(Vector2 p)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}
} // namespace

// An unreadable file yields no walkers either, so the answer for it is false as well.
bool HasWalkingCharacters(const std::string& levelFile) { return !ReadLevel(levelFile).walkers.empty(); }

std::vector<std::string> WalkEveryWay(const std::string& levelFile, const LevelWalkOptions& options)
{
    // Must live until the play has run: the queued actions below hold references to it.
    const LevelFacts facts = ReadLevel(levelFile);
    if (!facts.readable)
        return {levelFile + ": not a readable level file"};
    if (facts.walkers.empty())
        return {};

    // The part of the level the camera can show.
    Vector2 low;
    Vector2 high;
    if (facts.rigLimits)
    {
        // With limits of -3.17 and 3.16 the view reaches from x = -12.77 to 12.76.
        low = {facts.rigLimits->x - ViewHalfWidth, -ViewHalfHeight};
        high = {facts.rigLimits->y + ViewHalfWidth, ViewHalfHeight};
    }
    else if (facts.camera)
    {
        low = *facts.camera - Vector2(ViewHalfWidth, ViewHalfHeight);
        high = *facts.camera + Vector2(ViewHalfWidth, ViewHalfHeight);
    }
    else
        return {levelFile + ": walking characters but no camera"};

    // The floor they start on, then each other floor a stairs leads to (a
    // stairs within a unit of the height of one already walked adds nothing).
    std::vector<Start> starts = {{"where they start", std::nullopt}};
    // Heights covered so far. With walkers at 0 and stairs at 0.4, 5 and 5.3, only the stairs at 5
    // adds a start: 0.4 is close to 0, and 5.3 to the 5 just added.
    std::vector<float> floors;
    for (const Walker& walker : facts.walkers)
        floors.push_back(walker.startY);
    for (const Start& stairs : facts.stairs)
    {
        const bool walked = std::any_of(floors.begin(), floors.end(),
                                        [&](float y) { return std::fabs(y - stairs.at->y) < 1.0f; });
        if (walked)
            continue;
        floors.push_back(stairs.at->y);
        starts.push_back(stairs);
    }

    // Adding 0.5 rounds to the nearest frame. 20 s gives 1280 frames each way, so a start takes 30
    // + 2 * 1280 = 2590 frames, and 5 spare ones follow it.
    const int runFrames = static_cast<int>(options.secondsEachWay / FrameTime + 0.5f);
    const int startFrames = SettleFrames + 2 * runFrames;
    ScriptedPlay::Options playOptions;
    playOptions.frameTime = FrameTime;
    // The slots begin at frame 5, so 10 leaves room for the last key release: with one start of 20
    // s each way that is 2605 frames for a release at frame 2595.
    playOptions.maxFrames = 10 + static_cast<int>(starts.size()) * (startFrames + 5);
    ScriptedPlay play(playOptions);
    play.Data().WriteLevelOrder({{"EntryLevel", levelFile}, {"LevelMainMenu", levelFile}});
    // Nothing here is looked at: a small window draws the long walk quickly.
    play.Data().WriteFile("Configurations/Window.xml",
                          "<Window>\n    <Resolution Width=\"320\" Height=\"180\"/>\n"
                          "    <Fullscreen>false</Fullscreen>\n</Window>\n");

    std::vector<std::string> problems;
    // Per start and walker: whether it was reported, and how far it got.
    struct Track
    {
        bool reported = false;
        // The extremes start the wrong way round so that the first position sets both. A walker
        // that is never found keeps a negative spread and so counts as not moving.
        float lowX = 1e9f;
        float highX = -1e9f;
    };
    std::vector<std::vector<Track>> tracks(starts.size(), std::vector<Track>(facts.walkers.size()));
    const int first = 5;
    auto keysOf = [](const Walker& walker, bool right) {
        return walker.ponta ? (right ? KeyCode::D : KeyCode::A) : (right ? KeyCode::RightArrow : KeyCode::LeftArrow);
    };
    for (std::size_t s = 0; s < starts.size(); ++s)
    {
        const int from = first + static_cast<int>(s) * (startFrames + 5);
        const Start start = starts[s];
        // start is captured by value because the action runs inside play.Run(), when this loop's
        // variable is long gone.
        play.At(from, [start, &facts](ScriptedPlay& p) {
                if (!start.at)
                    return;
                for (const Walker& walker : facts.walkers)
                    if (GameObject* object = p.Find(walker.name))
                    {
                        // All walkers are put on the same spot, and the speed left from the
                        // previous slot is cleared so that it does not carry them on.
                        object->transform.SetWorldPosition(*start.at);
                        if (RigidBody2D* body = object->GetComponent<RigidBody2D>())
                            body->Velocity = {0.0f, 0.0f};
                    }
            })
            .At(from + SettleFrames, [&facts, keysOf](ScriptedPlay& p) {
                for (const Walker& walker : facts.walkers)
                    p.KeyDown(keysOf(walker, true));
            })
            .At(from + SettleFrames + runFrames, [&facts, keysOf](ScriptedPlay& p) {
                for (const Walker& walker : facts.walkers)
                {
                    // Both events go out in the same frame, so the turn costs no idle frame.
                    p.KeyUp(keysOf(walker, true));
                    p.KeyDown(keysOf(walker, false));
                }
            })
            .At(from + startFrames, [&facts, keysOf](ScriptedPlay& p) {
                for (const Walker& walker : facts.walkers)
                    p.KeyUp(keysOf(walker, false));
            });
    }
    // Undoes the slot layout above. With 20 s each way, frame 1400 gives 1395: slot 0, and past 30
    // + 1280 = 1310, so the walkers are running left.
    play.AtFrameEnd([&](ScriptedPlay& p) {
        const int frame = p.Frame() - first;
        if (frame < 0)
            return;
        const std::size_t s = static_cast<std::size_t>(frame / (startFrames + 5));
        const int within = frame % (startFrames + 5);
        // Settling frames, spare frames and whatever follows the last slot are not judged.
        if (s >= starts.size() || within < SettleFrames || within >= startFrames)
            return;
        const bool right = within < SettleFrames + runFrames;
        for (std::size_t w = 0; w < facts.walkers.size(); ++w)
        {
            GameObject* object = p.Find(facts.walkers[w].name);
            if (object == nullptr)
                continue;
            const Vector2 at = object->transform.GetWorldPosition();
            Track& track = tracks[s][w];
            track.lowX = std::min(track.lowX, at.x);
            track.highX = std::max(track.highX, at.x);
            // Judges the object's position, not its outline; the edges themselves count as inside.
            const bool inside = at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y;
            // One line per start and walker, or a walker that stays outside would add one each
            // frame.
            if (!inside && !track.reported)
            {
                track.reported = true;
                problems.push_back(levelFile + ": " + facts.walkers[w].name + " left the camera limits " + Point(low) +
                                   " to " + Point(high) + " at " + Point(at) + ", running " +
                                   (right ? "right" : "left") + " from " + starts[s].what);
            }
        }
    });
    // The tracks are still evaluated after a failed run, so its cause may show in the lines that
    // follow.
    if (!play.Run())
        problems.push_back(levelFile + ": the walk did not play to its end");
    // The spread covers both directions, so a walker that is blocked on one side still passes if
    // it gets a unit away on the other.
    for (std::size_t s = 0; s < starts.size(); ++s)
        for (std::size_t w = 0; w < facts.walkers.size(); ++w)
            if (!(tracks[s][w].highX - tracks[s][w].lowX >= 1.0f))
                problems.push_back(levelFile + ": " + facts.walkers[w].name + " never got going from " +
                                   starts[s].what);
    return problems;
}
