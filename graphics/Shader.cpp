/*
 * Turns two GLSL source files into one linked GL program and keeps its uniform locations at hand.
 * The constructor runs strictly in order: GLEW, program, sources, compile, link, then uniform
 * lookup, since each step needs the result of the one before. It has no recovery path and relies
 * on ThrowError not returning. The destructor releases only the two shader objects, while the
 * program lives until DeleteProgram is called.
 */
#include "graphics/Shader.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"

#include <GL/glew.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream file(FileSystem::ResolvePath(path), std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;
    std::ostringstream buffer;
    // An empty file inserts no characters, yet the function still returns true with an empty text;
    // only a failed open gives false.
    buffer << file.rdbuf();
    text = buffer.str();
    return true;
}

void CompileOrThrow(GLuint shader, const std::string& source, const char* failure)
{
    const char* text = source.c_str();
    // The null length array makes GL read up to the terminating zero. GL copies the text during
    // this call, so the pointer need not outlive it.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint success = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &success);
    if (!success)
    {
        // GL writes at most 511 characters and a terminator, so a longer log is cut off.
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
        DebugSystem::WriteLogLine(info);
        DebugSystem::ThrowError(failure);
    }
}
}

Shader::Shader(const std::string& vertexPath, const std::string& fragmentPath)
{
    // Without a current context there is nothing to load entry points from;
    // glewInit would then read through null function pointers.
    if (!GLContext::Exists() || GLContext::InitGlew() != 0)
        DebugSystem::ThrowError("Glew died");
    // Errors left behind by earlier code are not this program's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    program = glCreateProgram();
    // The queue was drained just before, so an error seen here belongs to glCreateProgram, which
    // also reports failure by returning 0.
    if (glGetError() != GL_NO_ERROR || program == 0)
        DebugSystem::ThrowError("Glew died");

    std::cout << vertexPath << "\n" << fragmentPath << "\n";
    std::string vertexSource;
    std::string fragmentSource;
    if (!ReadWholeFile(vertexPath, vertexSource) || !ReadWholeFile(fragmentPath, fragmentSource))
        DebugSystem::ThrowError("Failed to read shader file");

    vertexShader = glCreateShader(GL_VERTEX_SHADER);
    CompileOrThrow(vertexShader, vertexSource, "Vertex shader failed to compile. More information in the log file.");
    fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    CompileOrThrow(fragmentShader, fragmentSource,
                   "Fragment shader failed to compile. More information in the log file.");

    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char info[512] = {};
        glGetProgramInfoLog(program, sizeof(info), nullptr, info);
        DebugSystem::WriteLogLine(info);
        DebugSystem::ThrowError("Shader program linking failed. More information in the log file.");
    }

    // Locations are fixed by linking, so the lookup must follow it. A uniform the linked program
    // does not use gives -1, which glUniform calls silently ignore.
    uniforms.projection = glGetUniformLocation(program, "projection");
    uniforms.colorSwitch = glGetUniformLocation(program, "colorSwitch");
    uniforms.uv = glGetUniformLocation(program, "UV");
    uniforms.vertexSwitch = glGetUniformLocation(program, "vertexSwitch");
    uniforms.tex = glGetUniformLocation(program, "tex");
}

Shader::~Shader() { DeleteShaderObjects(); }

Shader::Shader(Shader&& other) noexcept
    : program(other.program), vertexShader(other.vertexShader), fragmentShader(other.fragmentShader),
      uniforms(other.uniforms), named(std::move(other.named))
{
    // Zeroed names make the source's destructor delete nothing, leaving one owner.
    other.program = 0;
    other.vertexShader = 0;
    other.fragmentShader = 0;
}

Shader& Shader::operator=(Shader&& other) noexcept
{
    if (this != &other)
    {
        // The old shader objects must go before their names are overwritten. Without the
        // self-assignment test this would delete the very objects being kept.
        DeleteShaderObjects();
        program = other.program;
        vertexShader = other.vertexShader;
        fragmentShader = other.fragmentShader;
        uniforms = other.uniforms;
        named = std::move(other.named);
        other.program = 0;
        other.vertexShader = 0;
        other.fragmentShader = 0;
    }
    return *this;
}

void Shader::DeleteShaderObjects()
{
    // With the context gone no GL call may be made, so the names are merely forgotten.
    if (!GLContext::Exists())
    {
        vertexShader = 0;
        fragmentShader = 0;
        return;
    }
    // GL only marks an attached shader for deletion and frees it once the program is gone, so the
    // linked program keeps working. Zeroing the names afterwards makes a second call do nothing.
    if (vertexShader != 0)
        glDeleteShader(vertexShader);
    if (fragmentShader != 0)
        glDeleteShader(fragmentShader);
    vertexShader = 0;
    fragmentShader = 0;
}

void Shader::DeleteProgram()
{
    DeleteShaderObjects();
    if (program != 0 && GLContext::Exists())
        glDeleteProgram(program);
    program = 0;
}

// After a move or DeleteProgram the name is 0, and this then unbinds the current program.
void Shader::Use() const { glUseProgram(program); }

int Shader::Location(const char* uniformName) const
{
    // The comparison is by text, not by pointer. A missing uniform's -1 is stored as well, so GL
    // is asked about it only once.
    for (const Named& entry : named)
        if (entry.name == uniformName)
            return entry.location;
    const int location = glGetUniformLocation(program, uniformName);
    named.push_back({uniformName, location});
    return location;
}
