/*
 * Hands out consecutive ranges of one GL buffer, cursor being the first unused byte. Write aligns
 * the cursor, renews the storage if the range does not fit, and returns the offset to draw from.
 * Create must come before the first Write, which relies on name and target.
 */
#include "graphics/StreamBuffer.h"

#include "platform/GLContext.h"

#include <GL/glew.h>

#include <cstring>

StreamBuffer::~StreamBuffer() { Destroy(); }

void StreamBuffer::Create(unsigned newTarget, std::size_t initialBytes)
{
    if (name != 0 || !GLContext::Exists())
        return;
    target = newTarget;
    capacity = initialBytes;
    cursor = 0;
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

void StreamBuffer::Destroy()
{
    // Without a context the name is only forgotten, with no GL call.
    if (name != 0 && GLContext::Exists())
        glDeleteBuffers(1, &name);
    name = 0;
    capacity = 0;
    cursor = 0;
}

std::size_t StreamBuffer::Write(const void* data, std::size_t bytes, std::size_t granularity)
{
    glBindBuffer(target, name);
    // Cursor 100 with granularity 36 leaves 28 over, so the write starts at 108.
    if (granularity > 1 && cursor % granularity != 0)
        cursor += granularity - cursor % granularity;
    // A 3000-byte write takes capacity 1000 to 4000; capacity 0 takes the size itself, since
    // doubling it would never end.
    if (cursor + bytes > capacity)
    {
        // New storage: draws already issued keep reading the old one.
        while (capacity < bytes)
            capacity = capacity == 0 ? bytes : capacity * 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        cursor = 0;
    }
    const std::size_t offset = cursor;
    // Mapping an empty range is a GL error.
    if (bytes > 0)
    {
        // Unsynchronised: the range was not written since the storage was
        // made, so no draw can still be reading it.
        void* mapped = glMapBufferRange(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (mapped != nullptr)
        {
            std::memcpy(mapped, data, bytes);
            glUnmapBuffer(target);
        }
        else
            glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    }
    cursor = offset + bytes;
    return offset;
}
