/*
 * Answers pixel reads with failure and an empty image, so SaveScreenshot reports an error.
 */
#include "platform/render/NullRenderer.h"

namespace render {

bool NullRenderer::ReadPixels(Image& image) {
    image = Image{};
    return false;
}

}  // namespace render
