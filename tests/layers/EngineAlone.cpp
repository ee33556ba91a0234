// Linked with the lower layers alone, whole: any call from engine/, platform/,
// scene/, graphics/, physics/ or audio/ into the game leaves a symbol this
// program cannot resolve, and the build fails.
#include "engine/Engine.h"

int main()
{
    Engine engine;
    return engine.systems.empty() ? 0 : 1;
}
