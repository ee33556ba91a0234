#pragma once
#include <cstddef>

// A GL buffer written front to back and drawn from: each write lands after
// the previous one without waiting for the GPU (no earlier range is ever
// overwritten), and only when a write does not fit is the storage replaced,
// grown to hold it. Its capacity settles at the largest write, so a steady
// frame replaces the storage each time its writes fill it. On a software
// rasteriser that is cheap, since the storage given up comes straight back
// from the allocator still in the cache; keeping one storage for a whole
// frame and starting it again at the front each frame measured slower there.
class StreamBuffer
{
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // target is GL_ARRAY_BUFFER or the like; nothing without a context.
    void Create(unsigned target, std::size_t initialBytes);
    void Destroy();

    // Copies bytes into the buffer (left bound to its target) and returns
    // the byte offset they start at; offsets are multiples of granularity
    // (the vertex size, so an offset is also a whole number of vertices).
    std::size_t Write(const void* data, std::size_t bytes, std::size_t granularity);

    unsigned Name() const { return name; }
    std::size_t Capacity() const { return capacity; }

private:
    unsigned target = 0;
    unsigned name = 0;
    std::size_t capacity = 0;
    std::size_t cursor = 0;
};
