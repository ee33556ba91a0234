#pragma once
#include "engine/System.h"

#include <map>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
}

// Loads the dialogue documents of Data/Dialogue/ at start-up into two tables:
// the generic responses (an opener and a flavour line each) and the named
// prompts (response lines per event). The tables last for the process.
//
// A dialogue document's first node must be its root element; the root holds
// Info elements of Type "Generic" (Response > Opener, Flavor) or "Named"
// (Prompt Event=... > Response). A file that breaks these rules is skipped
// whole; a name or event seen before keeps its first value.
class DialogueSystem : public System
{
public:
    struct GenericLine
    {
        std::string opener;
        std::string flavour;
    };
    using GenericTable = std::map<std::string, std::vector<GenericLine>>;
    // Info name -> event -> response lines in file order.
    using NamedTable = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

    // Everything the dialogue service keeps: the two tables, read once a run.
    struct State
    {
        GenericTable genericResponses;
        NamedTable namedPrompts;
    };

    // A second dialogue service is a fatal error.
    DialogueSystem();
    ~DialogueSystem() override;

    // Reads every "xml" file of the dialogue folder, in listing order.
    void Initialize() override;
    std::string GetName() override;

    static const GenericTable& GetGenericResponses();
    static const NamedTable& GetNamedPrompts();

    // Throws FileSystem::Validity when document breaks the format.
    static void ValidateDocument(tinyxml2::XMLDocument* document);
    static void ValidateGenericInfo(tinyxml2::XMLElement* info);
    static void ValidateNamedInfo(tinyxml2::XMLElement* info);
    static void LoadGenericInfo(tinyxml2::XMLElement* info);
    static void LoadNamedInfo(tinyxml2::XMLElement* info);
};
