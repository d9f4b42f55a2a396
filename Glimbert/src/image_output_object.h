#pragma once

// The image output object: drives the fill-data object of the library's
// globals to load and fill the report, then writes each page as an image.

#include "engine/i_output_image.h"
#include "engine/object_base.h"

namespace glimbert {

class ImageOutputObject final : public engine::ObjectBase<IOutputImage, kIidOutputImage> {
public:
    int OutputImages(const pourvin::DeviceContext* dc, QString folder, int format) override;
};

}  // namespace glimbert
