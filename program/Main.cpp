// Program entry. The program reads no arguments and always returns 0.
#include "program/Program.h"

int main() { return RunProgram(); }
