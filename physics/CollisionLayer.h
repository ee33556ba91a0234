#pragma once
#include <string>
#include <vector>

// How two collision layers meet.
enum LayerMode : int
{
    LayerCollide = 0, // tested, reported, and the bodies respond
    LayerIgnore = 1,  // never tested against each other
    LayerReport = 2,  // tested and reported, but the bodies pass through
};

// One entry of a layer's list: the mode towards the named layer.
struct LayerPair
{
    std::string name;
    int mode = LayerCollide;
};

// A named layer with one entry for itself and one for every other layer.
// The physics service keeps the table symmetric.
struct CollisionLayer
{
    std::string name;
    std::vector<LayerPair> pairs;
};
