#pragma once
// Draws model pictures (ModelPictures) into textures for the screens: the model lit from the upper
// left, framed to fill the picture with a small margin, on a clear background, seen from the picture's
// view angles with a parallel projection (a catalogue's product shot). Each picture is drawn once per
// size and kept. Needs a current GL 3.3 context; leaves the bound framebuffer and viewport as it found
// them.

#include <map>
#include <string>
#include <tuple>

#include "engine/platform/GlProgram.hpp"
#include "engine/render/ModelPictures.hpp"

namespace eng {

class ModelPictureRenderer {
public:
    ModelPictureRenderer();
    ~ModelPictureRenderer();
    ModelPictureRenderer(const ModelPictureRenderer&) = delete;
    ModelPictureRenderer& operator=(const ModelPictureRenderer&) = delete;

    // The texture of `picture` drawn `width` x `height` pixels (drawn now if it was not yet), or 0.
    GLuint texture(const std::string& sprite, const ModelPicture& picture, int width, int height);
    int drawnCount() const { return drawn_; }

private:
    struct Key {
        std::string sprite;
        const Model* model;
        int width, height;
        auto operator<=>(const Key&) const = default;
    };
    GLuint draw(const ModelPicture& picture, int width, int height);

    GlProgram program_;
    std::map<Key, GLuint> textures_;
    int drawn_ = 0;
};

}  // namespace eng
