#include "Pourvin/src/event_code_table.h"

extern "C" {
#include <lua5.1/lauxlib.h>
#include <lua5.1/lua.h>
#include <lua5.1/lualib.h>
}

#include <QFile>

#include <cmath>
#include <cstdlib>

#include "Pourvin/src/pourvin_globals.h"
#include "platform/fs/regular_file.h"

namespace pourvin {

const char* const EventCodeTable::kNames[kEventCodeCount] = {
    "SleepBegin", "SleepEnd", "ExceptionSeg", "Apnea", "Hypopnea", "Desaturation", "MaxPulse", "MinPulse",
    "Snore", "OSA", "CSA", "MSA", "ThoraxApnea", "AbdomApnea", "HRAcc", "HRDec", "Arrhythmia", "S0", "S1", "S2",
    "MinSpO2", "ArtefactFlow"};

namespace {

// The script only assigns numbers: small limits keep a broken one from
// stalling or exhausting the report host.
constexpr size_t kScriptBytes = 1 << 20;
constexpr size_t kHeapCap = 16u << 20;
constexpr int kStepBudget = 2'000'000;

struct Budget {
    size_t used = 0;
    int steps = 0;
};

void* CappedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* b = static_cast<Budget*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        b->used -= osize;
        return nullptr;
    }
    if (nsize > osize && b->used + (nsize - osize) > kHeapCap) return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (p != nullptr) b->used = b->used + nsize - osize;
    return p;
}

void CountSteps(lua_State* L, lua_Debug*) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    auto* b = static_cast<Budget*>(ud);
    b->steps += 1000;
    if (b->steps > kStepBudget) luaL_error(L, "mark.lua runs too long");
}

}  // namespace

EventCodeTable::EventCodeTable() {
    for (int i = 0; i < kEventCodeCount; ++i) m_codes[static_cast<size_t>(i)] = i + 1;
}

bool EventCodeTable::Load(const QString& scriptPath, QString* why) {
    auto fail = [why](const QString& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    QFile file;
    if (!platform::OpenRegularFile(file, scriptPath)) return fail(QStringLiteral("no script"));
    const QByteArray chunk = platform::ReadAtMost(file, kScriptBytes);
    if (chunk.startsWith("\x1bLua")) return fail(QStringLiteral("a precompiled script is refused"));
    Budget budget;
    lua_State* L = lua_newstate(CappedAlloc, &budget);
    if (L == nullptr) return fail(QStringLiteral("no Lua state"));
    lua_sethook(L, CountSteps, LUA_MASKCOUNT, 1000);
    // A table of numbers needs neither files, processes nor modules.
    for (lua_CFunction open : {luaopen_base, luaopen_math, luaopen_string, luaopen_table}) {
        lua_pushcfunction(L, open);
        lua_call(L, 0, 0);
    }
    for (const char* unsafe : {"dofile", "loadfile", "load", "loadstring", "require", "module", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, unsafe);
    }
    bool ok = luaL_loadbuffer(L, chunk.constData(), static_cast<size_t>(chunk.size()), "=mark.lua") == 0 &&
              lua_pcall(L, 0, 0, 0) == 0;
    QString reason;
    if (!ok) {
        const char* text = lua_tostring(L, -1);
        reason = QString::fromUtf8(text != nullptr ? text : "mark.lua failed").left(500);
    } else {
        for (int i = 0; i < kEventCodeCount; ++i) {
            lua_getglobal(L, kNames[i]);
            if (lua_type(L, -1) == LUA_TNUMBER) {
                const double v = lua_tonumber(L, -1);
                if (std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0)
                    m_codes[static_cast<size_t>(i)] = static_cast<int>(v);
            }
            lua_pop(L, 1);
        }
    }
    lua_close(L);
    return ok || fail(reason);
}

const EventCodeTable& LibraryEventCodes() {
    static const EventCodeTable table = [] {
        EventCodeTable t;
        QString why;
        const QString script = BaseFolder() + QStringLiteral("/mark.lua");
        if (!t.Load(script, &why)) Trace(QStringLiteral("mark.lua: %1 (%2); default event codes").arg(why, script));
        return t;
    }();
    return table;
}

}  // namespace pourvin
