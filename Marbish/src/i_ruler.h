#pragma once

// The ruler interface (id 20) of Marbish: the two page rulers the designer
// shows beside a page. The order of the operations is the interface's table.

#include "engine/factory_object.h"

namespace folvane {
struct PageInfoRecord;
}
namespace platform {
class CDC;
}

// A rectangle handed by value: x, y, width, height in device pixels.
struct RulerRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

class IRuler {
public:
    // 0..2: the convention's three.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;

    // 3..9: the setters store only; nothing is drawn until 10 or 11.
    virtual void SetPaper(const folvane::PageInfoRecord* info) = 0;
    virtual void SetHorzRect(RulerRect rect) = 0;
    virtual void SetVertRect(RulerRect rect) = 0;
    virtual void SetHorzOrigin(int start, int length) = 0;
    virtual void SetVertOrigin(int start, int length) = 0;
    virtual void SetHorzShift(int x, int y) = 0;
    virtual void SetVertShift(int x, int y) = 0;

    // 10..11: draw on the device context; always 0.
    virtual int DrawHorzRuler(platform::CDC* dc) = 0;
    virtual int DrawVertRuler(platform::CDC* dc) = 0;

    // 12.
    virtual ~IRuler() = default;
};

// The factory Marbish exports: a new ruler owned by the caller, who releases
// it once with ObjectRelease; null when memory runs out.
ENGINE_EXPORT IRuler* CreateRulerObject();
using CreateRulerObjectFunc = IRuler* (*)();
