#pragma once

// The three operations that open every engine interface, written once: a
// library's object derives from ObjectBase<its interface, the ids it serves>
// and gets ObjectQuery, ObjectAddRef and ObjectRelease in the interface's own
// first three places.

#include "engine/factory_object.h"

namespace engine {

template <class Interface, int... Ids>
class ObjectBase : public Interface {
public:
    // Answers id 1 and each of Ids with the object's own pointer.
    int ObjectQuery(int id, void** ppI) override {
        return AnswerObjectQuery(static_cast<Interface*>(this), id, ppI, {Ids...});
    }
    // No reference count: an object has one owner, who releases it once.
    void ObjectAddRef() override {}
    // Destroys the object through the interface's virtual destructor.
    void ObjectRelease() override { delete this; }
};

}  // namespace engine
