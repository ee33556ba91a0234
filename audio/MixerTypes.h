#pragma once

// What every call of the sound mixer answers. Calls on a handle that is empty
// or has gone stale answer InvalidHandle and change nothing.
enum class MixerResult
{
    Ok,
    InvalidHandle,
    InvalidParam,
    FileNotFound,
    BadFormat,
    OutputInit,
    NotInitialized,
};

// Where the mix goes. Device: the SDL audio callback. Silent: nowhere, but
// voices still advance with the wall clock at each Update, so sounds end on
// time on a machine without sound. Manual: the caller pulls Render (tests,
// benchmarks). Stepped: nowhere, and voices advance only by the seconds the
// caller gives Update, so a run at a fixed frame time hears each sound end on
// the same frame however fast or loaded the machine is.
enum class MixerOutput
{
    Device,
    Silent,
    Manual,
    Stepped,
};

// Sound creation modes. LoopNormal lets a channel's loop count decide whether
// it loops (new channels loop forever until told otherwise); LoopOff plays once.
enum MixerMode : unsigned
{
    MixerLoopOff = 1,
    MixerLoopNormal = 2,
};

const char* MixerResultText(MixerResult result);
