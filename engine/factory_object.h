#pragma once

// The factory-object convention shared by the engine libraries (Mutrel, Parlow,
// Folvane, Pourvin, Glimbert, Marbish). Header only: every library includes it
// as "engine/factory_object.h".
//
// A library hands out its service as one object made by one exported factory
// function (extern "C", no arguments). Every interface is an abstract class whose
// first three operations are ObjectQuery, ObjectAddRef and ObjectRelease; they
// are repeated in each interface rather than inherited, so each interface's
// table of operations has exactly the order the outside callers index by.

#include <functional>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

// Marks a factory function as the library's one exported symbol (the shared
// libraries build with hidden visibility).
#define ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

// Interface ids.
constexpr int kIidObjectBase = 1;      // served by every object
constexpr int kIidConversion = 2;      // Mutrel
constexpr int kIidFileDir = 3;         // the outside file-and-folder library
constexpr int kIidLanguage = 5;        // Parlow
constexpr int kIidReportLibrary = 17;  // Folvane; 17, 18, 19 and 23 give one object
constexpr int kIidReportLibrary18 = 18;
constexpr int kIidReportLibrary19 = 19;
constexpr int kIidReportLibrary23 = 23;
constexpr int kIidRuler = 20;          // Marbish
constexpr int kIidFillData = 21;       // Pourvin
constexpr int kIidOutputImage = 22;    // Glimbert

// Result codes of engine operations.
constexpr int kEngineOk = 0;
constexpr int kEngineMissingArgument = 1;  // also a failed clipboard operation
constexpr int kEngineNoInterface = 2;      // the query does not serve that id
constexpr int kEngineNotMine = 9;          // another control or page must answer; walks go on
constexpr int kEngineMouseNoAction = 10;

// The base interface (id 1): the three operations alone. The other interfaces
// repeat them rather than derive from it, so their tables share its first three
// places; in C++ call an object through its own interface.
class IObjectBase {
public:
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;

protected:
    ~IObjectBase() = default;
};

namespace engine {

// The body of every ObjectQuery: `self` (the object as its main interface) for
// id 1 and for each id in `served`, else null and kEngineNoInterface. A null out
// pointer is a missing argument.
inline int AnswerObjectQuery(void* self, int id, void** ppI, std::initializer_list<int> served) {
    if (ppI == nullptr) return kEngineMissingArgument;
    bool serves = id == kIidObjectBase;
    for (int s : served) serves = serves || id == s;
    *ppI = serves ? self : nullptr;
    return serves ? kEngineOk : kEngineNoInterface;
}

// Asks `object` for interface `id` and gives it typed, or null when the object
// is null or does not serve the id.
template <class Interface, class Object>
Interface* QueryAs(Object* object, int id) {
    if (object == nullptr) return nullptr;
    void* p = nullptr;
    if (object->ObjectQuery(id, &p) != kEngineOk) return nullptr;
    return static_cast<Interface*>(p);
}

// A factory's body for an object that owns one separately made part (its
// worker or store): null when either cannot be allocated, never an object
// without its part.
template <class Object, class Part>
Object* NewObjectWithPart() {
    Part* part = new (std::nothrow) Part;
    if (part == nullptr) return nullptr;
    Object* object = new (std::nothrow) Object(part);
    if (object == nullptr) delete part;
    return object;
}

// The one owner of the objects a library's application object creates: it keeps
// them in creation order and releases each exactly once, in that order.
// A null object (the factory ran out of memory) is kept but never released.
class FactoryObjectOwner {
public:
    FactoryObjectOwner() = default;
    FactoryObjectOwner(const FactoryObjectOwner&) = delete;
    FactoryObjectOwner& operator=(const FactoryObjectOwner&) = delete;
    ~FactoryObjectOwner() { ReleaseAll(); }

    // Takes ownership of a factory's result and hands the same pointer back, so
    // it can be stored in the library's global as it comes.
    template <class Interface>
    Interface* Adopt(Interface* object) {
        if (object != nullptr) m_releases.emplace_back([object] { object->ObjectRelease(); });
        return object;
    }

    // Releases every adopted object once, in creation order.
    void ReleaseAll() {
        std::vector<std::function<void()>> releases;
        releases.swap(m_releases);
        for (auto& release : releases) release();
    }

    bool Empty() const { return m_releases.empty(); }

private:
    std::vector<std::function<void()>> m_releases;
};

}  // namespace engine
