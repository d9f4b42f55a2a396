#pragma once

// Loads one of the engine's shared libraries the way an outside program does:
// by file name from the build's library folder, binding the factory by name.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "engine/factory_object.h"

namespace vtest {

class EngineLibrary {
public:
    explicit EngineLibrary(const std::string& fileName) {
        const std::string path = std::string(VANTORIX_LIB_DIR) + "/" + fileName;
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle == nullptr) m_error = dlerror();
    }
    ~EngineLibrary() {
        if (m_handle != nullptr) dlclose(m_handle);
    }
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }

    // The exported function `name` as a pointer of type Func, or null.
    template <class Func>
    Func Bind(const char* name) const {
        if (m_handle == nullptr) return nullptr;
        return reinterpret_cast<Func>(dlsym(m_handle, name));
    }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

// Asks an object for an interface id: the result code, and the pointer it gave.
struct QueryAnswer {
    int result;
    void* pointer;
};

template <class Object>
QueryAnswer Query(Object* object, int id) {
    void* p = reinterpret_cast<void*>(0x1);  // must be overwritten either way
    const int result = object->ObjectQuery(id, &p);
    return {result, p};
}

}  // namespace vtest
