// Program entry. The program reads no arguments; it exits with 1 after a
// critical error, 0 otherwise.
#include "program/Program.h"

int main() { return RunProgram(); }
