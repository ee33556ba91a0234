// Program entry. The program reads no arguments and always returns 0.
#include "engine/Program.h"

int main() { return RunProgram(); }
