#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/factory_object.h"
#include "engine/i_conversion.h"
#include "tests/Mutrel/engine_library.h"

namespace {

// A stand-in engine object that records its releases.
class RecordingObject {
public:
    RecordingObject(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    virtual ~RecordingObject() = default;
    virtual int ObjectQuery(int id, void** ppI) { return engine::AnswerObjectQuery(this, id, ppI, {kIidRuler}); }
    virtual void ObjectAddRef() {}
    virtual void ObjectRelease() {
        m_log.push_back(m_name);
        delete this;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(FactoryObjectOwner, ReleasesEachObjectOnceInCreationOrder) {
    std::vector<std::string> log;
    engine::FactoryObjectOwner owner;
    auto* first = owner.Adopt(new RecordingObject("conversion", log));
    auto* second = owner.Adopt(new RecordingObject("file-dir", log));
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    owner.ReleaseAll();
    EXPECT_EQ(log, (std::vector<std::string>{"conversion", "file-dir"}));
    EXPECT_TRUE(owner.Empty());
    owner.ReleaseAll();
    EXPECT_EQ(log.size(), 2u);
}

TEST(FactoryObjectOwner, ANullFactoryResultIsKeptButNeverReleased) {
    std::vector<std::string> log;
    {
        engine::FactoryObjectOwner owner;
        EXPECT_EQ(owner.Adopt(static_cast<RecordingObject*>(nullptr)), nullptr);
        owner.Adopt(new RecordingObject("only", log));
    }  // the owner's end releases what is left
    EXPECT_EQ(log, std::vector<std::string>{"only"});
}

TEST(FactoryObjectOwner, OwnsObjectsMadeByALoadedLibrary) {
    vtest::EngineLibrary mutrel("libMutrel.so");
    ASSERT_TRUE(mutrel.Loaded()) << mutrel.Error();
    auto create = mutrel.Bind<CreateConvObjectFunc>("CreateConvObject");
    ASSERT_NE(create, nullptr);
    engine::FactoryObjectOwner owner;
    IConversion* conv = owner.Adopt(create());
    ASSERT_NE(conv, nullptr);
    // Asked afresh for each use, as the engine libraries do.
    IConversion* service = engine::QueryAs<IConversion>(conv, kIidConversion);
    ASSERT_EQ(service, conv);
    EXPECT_EQ(service->WideToUtf8(u"SpO2"), "SpO2");
    owner.ReleaseAll();  // before the library goes away
}

TEST(FactoryObjectConvention, AnswerObjectQuery) {
    std::vector<std::string> log;
    auto* object = new RecordingObject("x", log);
    void* p = nullptr;
    EXPECT_EQ(object->ObjectQuery(kIidObjectBase, &p), kEngineOk);
    EXPECT_EQ(p, object);
    EXPECT_EQ(object->ObjectQuery(kIidRuler, &p), kEngineOk);
    EXPECT_EQ(p, object);
    EXPECT_EQ(object->ObjectQuery(kIidFillData, &p), kEngineNoInterface);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(object->ObjectQuery(kIidRuler, nullptr), kEngineMissingArgument);
    object->ObjectRelease();
}

}  // namespace
