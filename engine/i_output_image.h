#pragma once

// The image output service of Glimbert (interface id 22, also id 1): writes
// every page of the filled report as one image file into a folder.

#include <QString>

#include "engine/factory_object.h"

namespace pourvin {
struct DeviceContext;
}

class IOutputImage {
public:
    // 0..2: the convention's three.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;
    // 3: loads and fills the report again, then writes "<folder>/<page index>.<ext>"
    // for each page (format 0 JPEG, 1 GIF, 2 TIFF, 3 PNG, 4 BMP, else JPEG).
    // 1 for an empty folder, no device or a page not written; 0 otherwise.
    virtual int OutputImages(const pourvin::DeviceContext* dc, QString folder, int format) = 0;
    // 4.
    virtual ~IOutputImage() = default;
};

ENGINE_EXPORT IOutputImage* CreateRptOutputImageObject();
using CreateRptOutputImageObjectFunc = IOutputImage* (*)();
