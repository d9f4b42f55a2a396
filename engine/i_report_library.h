#pragma once

// The report library service of Folvane (interface ids 17, 18, 19 and 23, one
// object for all four, also id 1). The library's own operations follow the
// three when the library object grows its pages.

#include "engine/factory_object.h"

class IReportLibrary {
public:
    // 0..2: the convention's three.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;

    virtual ~IReportLibrary() = default;
};

// The factory Folvane exports. Each call makes a new library object owned by
// the caller, who releases it once; null when memory runs out.
ENGINE_EXPORT IReportLibrary* CreateRptLibObject();
using CreateRptLibObjectFunc = IReportLibrary* (*)();
