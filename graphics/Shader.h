#pragma once
#include <string>
#include <vector>

// One linked OpenGL program built from a vertex and a fragment shader file.
// Building one initializes GLEW, so the GL context must be current. Every
// failure is fatal (DebugSystem::ThrowError) with its own text.
//
// Move-only: the two shader objects are deleted by exactly one owner.
class Shader
{
public:
    Shader(const std::string& vertexPath, const std::string& fragmentPath);
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Deletes the two shader objects now; they stay attached to the linked program.
    void DeleteShaderObjects();
    // Deletes the program too (teardown while the context is current).
    void DeleteProgram();

    void Use() const;

    // The location of a uniform, looked up once per program and name.
    int Location(const char* uniformName) const;

    // The main shader's uniforms, looked up once when the program links.
    struct Uniforms
    {
        int projection = -1;
        int colorSwitch = -1;
        int uv = -1;
        int vertexSwitch = -1;
        int tex = -1;
    };
    const Uniforms& MainUniforms() const { return uniforms; }

    unsigned program = 0;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;

private:
    Uniforms uniforms;
    // Other uniforms by name (the text shader's); small, so a flat list.
    struct Named
    {
        std::string name;
        int location;
    };
    mutable std::vector<Named> named;
};
