#include "analysis/event_codes.h"

extern "C" {
#include <lua5.1/lauxlib.h>
#include <lua5.1/lua.h>
#include <lua5.1/lualib.h>
}

#include <QFile>
#include <cmath>

#include "app/error_log.h"
#include "app/utilities.h"

EventMarkCodes g_EventMarkCodes;

const char* const EventMarkCodes::kNames[kCount] = {
    "SleepBegin", "SleepEnd", "ExceptionSeg", "Apnea",       "Hypopnea",   "Desaturation", "MaxPulse", "MinPulse",
    "Snore",      "OSA",      "CSA",          "MSA",         "ThoraxApnea", "AbdomApnea",  "HRAcc",    "HRDec",
    "Arrhythmia", "S0",       "S1",           "S2",          "MinSpO2",    "ArtefactFlow"};

namespace {

using Member = int EventMarkCodes::*;
constexpr Member kMembers[EventMarkCodes::kCount] = {
    &EventMarkCodes::SleepBegin, &EventMarkCodes::SleepEnd,     &EventMarkCodes::ExceptionSeg,
    &EventMarkCodes::Apnea,      &EventMarkCodes::Hypopnea,     &EventMarkCodes::Desaturation,
    &EventMarkCodes::MaxPulse,   &EventMarkCodes::MinPulse,     &EventMarkCodes::Snore,
    &EventMarkCodes::OSA,        &EventMarkCodes::CSA,          &EventMarkCodes::MSA,
    &EventMarkCodes::ThoraxApnea, &EventMarkCodes::AbdomApnea,  &EventMarkCodes::HRAcc,
    &EventMarkCodes::HRDec,      &EventMarkCodes::Arrhythmia,   &EventMarkCodes::S0,
    &EventMarkCodes::S1,         &EventMarkCodes::S2,           &EventMarkCodes::MinSpO2,
    &EventMarkCodes::ArtefactFlow};

// The script only assigns numbers: a generous instruction budget stops a
// runaway loop from hanging start-up.
constexpr int kInstructionBudget = 10'000'000;

void StopRunaway(lua_State* L, lua_Debug*) { luaL_error(L, "mark.lua runs too long"); }

}  // namespace

int& EventMarkCodes::operator[](int i) { return this->*kMembers[i]; }
int EventMarkCodes::operator[](int i) const { return this->*kMembers[i]; }

void EventMarkCodes::SetDefaults() {
    for (int i = 0; i < kCount; ++i) (*this)[i] = i + 1;
}

int EventMarkCodes::Load(const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return 0;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot open %1").arg(path));
    const QByteArray chunk = file.readAll();
    if (chunk.startsWith(LUA_SIGNATURE)) return fail(QStringLiteral("%1 is a precompiled chunk; only source is run").arg(path));

    lua_State* L = luaL_newstate();
    if (L == nullptr) return fail(QStringLiteral("no Lua state"));
    // Only what a table of numbers can need: no files, processes or modules.
    const lua_CFunction libs[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math};
    for (lua_CFunction open : libs) {
        lua_pushcfunction(L, open);
        lua_call(L, 0, 0);
    }
    for (const char* unsafe : {"dofile", "loadfile", "load", "loadstring", "require", "module"}) {
        lua_pushnil(L);
        lua_setglobal(L, unsafe);
    }
    lua_sethook(L, StopRunaway, LUA_MASKCOUNT, kInstructionBudget);

    if (luaL_loadbuffer(L, chunk.constData(), static_cast<size_t>(chunk.size()), "=mark.lua") != 0 ||
        lua_pcall(L, 0, 0, 0) != 0) {
        const QString why = QString::fromUtf8(lua_tostring(L, -1));
        lua_close(L);
        return fail(why);
    }
    EventMarkCodes loaded = *this;
    for (int i = 0; i < kCount; ++i) {
        lua_getglobal(L, kNames[i]);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            const double v = lua_tonumber(L, -1);
            if (std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0) loaded[i] = static_cast<int>(v);
        }
        lua_pop(L, 1);
    }
    lua_close(L);
    *this = loaded;
    return 1;
}

int LoadEventMarkCodes() {
    QString error;
    g_EventMarkCodes.SetDefaults();
    const int ok = g_EventMarkCodes.Load(GetAppDir() + "/mark.lua", &error);
    if (!ok) WriteErrorLog(QStringLiteral("Event codes keep their defaults: %1").arg(error));
    return ok;
}
