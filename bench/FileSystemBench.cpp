// The file service's hot paths: a cached fetch scans the table with one text
// comparison per entry, and every open goes through the resolver, whose
// case-insensitive walk lists each folder on the way.
#include "platform/FileSystem.h"
#include "scene/XmlValues.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// A temporary tree of 100 levels, removed at exit.
struct Tree
{
    fs::path root;

    Tree()
    {
        std::string pattern = (fs::temp_directory_path() / "hv-files-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        fs::create_directories(root / "Data/Levels");
        for (int i = 0; i < 100; ++i)
            std::ofstream(root / "Data/Levels" / ("Level" + std::to_string(i) + ".xml")) << "<Level/>";
    }
    ~Tree() { fs::remove_all(root); }

    std::string Level(int i) const { return (root / "Data/Levels" / ("Level" + std::to_string(i) + ".xml")).string(); }
};

Tree& SharedTree()
{
    static Tree tree;
    return tree;
}

// The slowest hit: the last of the table's used entries.
void BM_FetchCachedDocument(benchmark::State& state)
{
    Tree& tree = SharedTree();
    const int used = static_cast<int>(state.range(0));
    for (int i = 0; i < used; ++i)
        FileSystem::FetchDocument(tree.Level(i));
    const std::string last = tree.Level(used - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileSystem::FetchDocument(last));
}
BENCHMARK(BM_FetchCachedDocument)->Arg(1)->Arg(100);

void BM_ResolveExactPath(benchmark::State& state)
{
    const std::string path = SharedTree().Level(50);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileSystem::ResolvePath(path));
}
BENCHMARK(BM_ResolveExactPath);

// A file name in the wrong case in a folder of 100 files.
void BM_ResolveMixedCasePath(benchmark::State& state)
{
    const std::string path = (SharedTree().root / "data/levels/LEVEL50.XML").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(FileSystem::ResolvePath(path));
}
BENCHMARK(BM_ResolveMixedCasePath);

// One object's worth of values, as a level save writes and reads them.
void BM_WriteAndReadValues(benchmark::State& state)
{
    for (auto _ : state)
    {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("Component");
        document.InsertEndChild(element);
        WriteXmlElement(document, element, "speed", 12.5f);
        WriteXmlElement(document, element, "count", 3);
        WriteXmlElement(document, element, "loop", true);
        WriteXmlVector(document, element, "offset_", Vector2(1.5f, -2.0f));
        WriteXmlMatrix(document, element, "matrix", Matrix3());
        float speed = 0;
        int count = 0;
        bool loop = false;
        Vector2 offset;
        Matrix3 matrix;
        ReadXmlFloat(element, "speed", speed);
        ReadXmlInt(element, "count", count);
        ReadXmlBool(element, "loop", loop);
        ReadXmlVector(element, "offset_", offset);
        ReadXmlMatrix(element, "matrix", matrix);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_WriteAndReadValues);
}
