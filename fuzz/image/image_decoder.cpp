// The system's picture decoder, built into the image target with the
// sanitizers, in place of the shared library the game links.
//
// Its entropy decoder lets the bit count go below zero on a corrupt JPEG
// stream and then shifts a 32-bit word by 32 (stbi__grow_buffer_unsafe):
// undefined by the language, harmless in practice (the shift wraps, the
// picture comes out as garbage or is refused, nothing is read or written
// outside a buffer), and in a header we do not own. CMakeLists.txt turns off
// that one check for this file alone, so the fuzzer goes on to look for the
// faults that matter: reads, writes, leaks and hangs.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
