// One render pass: a GL program drawn over the full-screen quad into its own colour
// texture, or into the window when it ends a scene. It samples the textures of its
// input passes and applies the uniforms the frame loop stores in it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gl.h"
#include "render/uniform.h"

namespace dudarud {

class Buffer {
public:
    // Builds the pass and its program at once; the render target comes later, from
    // the scene, for every pass but the scene's root. Throws BuildError when a
    // shader does not compile or the program does not link.
    static std::shared_ptr<Buffer> create(int32_t width, int32_t height, std::string name,
                                          std::string_view vertexSource,
                                          std::string_view fragmentSource,
                                          std::vector<std::shared_ptr<Buffer>> inputs = {});

    Buffer(int32_t width, int32_t height, std::string name, std::string_view vertexSource,
           std::string_view fragmentSource, std::vector<std::shared_ptr<Buffer>> inputs);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Compiles, links and checks the program; on failure frees what it made and
    // throws BuildError naming this pass and the stage.
    void buildProgram(std::string_view vertexSource, std::string_view fragmentSource);
    // Builds a new program from the sources and, when it compiles and links,
    // puts it in place of the old one; otherwise the old one stays and the
    // BuildError is thrown (the authoring mode keeps drawing with it).
    void replaceProgram(std::string_view vertexSource, std::string_view fragmentSource);
    // Adds an RGBA8 texture (linear, clamp-to-edge) and a framebuffer drawing into it;
    // throws BuildError when the driver calls the framebuffer incomplete.
    void createRenderTarget();
    // Renders at width x height from now on; a render target gets storage of the
    // new size (its contents are undefined until the pass draws again).
    void resize(int32_t newWidth, int32_t newHeight);
    // Draws the quad with this pass's program; the caller binds the quad's vertex
    // array and has rendered every input this frame.
    void render();
    // Draws the pass as render() does but into the lower-left pixel only: the
    // driver makes the program ready for this target (machine code, state) at
    // the cost of one pixel, so that the pass's first real frame does not wait.
    void warm();

    // Stores the value under the name, replacing any earlier one. A name stored
    // before keeps its entry and its location, so the frame loop's stores allocate
    // nothing after the first frame.
    Buffer& setUniform(std::string_view uniformName, float value);
    Buffer& setUniform(std::string_view uniformName, std::span<const float> values);
    Buffer& insertUniform(const Uniform1f& uniform) {
        return setUniform(uniform.name, uniform.value);
    }
    Buffer& insertUniform(const Uniform1fv& uniform) {
        return setUniform(uniform.name, uniform.values);
    }

    std::vector<std::shared_ptr<Buffer>> inputs;  // position i samples as "inTexture<i>"
    std::string name;                             // unique within a scene
    GLuint programId = 0;
    GLuint fboId = 0;      // 0: draws into the window
    GLuint textureId = 0;  // colour attachment of fboId; 0 when there is none
    int32_t width = 0;     // render size in pixels
    int32_t height = 0;
    // Found by a std::string or a string_view alike (no string made to look one up).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::unique_ptr<UniformBase>, NameHash, std::equal_to<>>
        uniforms;

private:
    void draw(int32_t viewportWidth, int32_t viewportHeight);
    // The stored uniforms and the input samplers look their locations up again on
    // the next draw: the program changed.
    void forgetLocations();

    std::vector<GLint> samplerLocations_;  // of "inTexture<i>"; empty until the first draw
};

}  // namespace dudarud
