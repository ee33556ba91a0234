#pragma once
// Internal invariants: a broken one is a programming error, never bad data.
// HV_ASSERT(condition, message) stops the program at once with the message,
// the condition and where it failed, in every build but Release (the build
// defines HV_ASSERTS); in Release it compiles to nothing and the condition
// is not evaluated. Bad data from files is not asserted: it keeps its log
// line and its safe fallback.
#include <cstdio>
#include <cstdlib>

namespace AssertDetail
{
[[noreturn]] inline void Fail(const char* condition, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s (expected %s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}
}

#if defined(HV_ASSERTS)
#define HV_ASSERT(condition, message)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::AssertDetail::Fail(#condition, message, __FILE__, __LINE__);                                            \
    } while (false)
#else
// The condition stays in an unevaluated operand, so a helper that only an
// assertion calls still counts as used (-Werror=unused-function).
#define HV_ASSERT(condition, message)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        (void)sizeof(!(condition));                                                                                    \
    } while (false)
#endif
