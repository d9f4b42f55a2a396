#include "analysis/event_codes.h"

extern "C" {
#include <lua5.1/lauxlib.h>
#include <lua5.1/lua.h>
#include <lua5.1/lualib.h>
}

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The script only assigns numbers. It runs in a child process, so that no
// script can hang, exhaust or crash the program: the instruction budget and the
// memory cap give a reason for a runaway script, and the wall-clock limit also
// ends one stuck inside the C library (a backtracking pattern) or in a
// finaliser, where no hook runs.
constexpr int kInstructionBudget = 10'000'000;
constexpr int kHookInterval = 1000;
constexpr size_t kMemoryCap = 64u << 20;
constexpr int kWallClockMs = 2000;
constexpr size_t kMaxReasonBytes = 1000;

struct Sandbox {
    size_t used = 0;
    long instructions = 0;
    std::chrono::steady_clock::time_point deadline;
};

void* CountingAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* box = static_cast<Sandbox*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        box->used -= osize;
        return nullptr;
    }
    // Shrinking never fails; growing past the cap makes Lua raise "not enough memory".
    if (nsize > osize && box->used - osize + nsize > kMemoryCap) return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (p != nullptr) box->used = box->used - osize + nsize;
    return p;
}

Sandbox* BoxOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<Sandbox*>(ud);
}

void StopRunaway(lua_State* L, lua_Debug*) {
    Sandbox* box = BoxOf(L);
    box->instructions += kHookInterval;
    if (box->instructions >= kInstructionBudget || std::chrono::steady_clock::now() > box->deadline)
        luaL_error(L, "mark.lua runs too long");
}

struct Readout {
    bool set[EventMarkCodes::kCount] = {};
    int value[EventMarkCodes::kCount] = {};
};

// Reads the globals under lua_cpcall: a metamethod on _G runs protected and hooked.
int ReadGlobals(lua_State* L) {
    auto* out = static_cast<Readout*>(lua_touserdata(L, 1));
    for (int i = 0; i < EventMarkCodes::kCount; ++i) {
        lua_getglobal(L, EventMarkCodes::kNames[i]);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            const double v = lua_tonumber(L, -1);
            if (std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0) {
                out->set[i] = true;
                out->value[i] = static_cast<int>(v);
            }
        }
        lua_pop(L, 1);
    }
    return 0;
}

std::string ErrorOf(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    std::string why = text != nullptr ? text : "mark.lua failed";
    if (why.size() > kMaxReasonBytes) why.resize(kMaxReasonBytes);
    return why;
}

// Runs the chunk; "" and the readout, or the reason. The state is never
// closed: lua_close would run the script's finalisers, and the child's exit
// frees everything anyway.
std::string RunChunk(const QByteArray& chunk, Readout* out) {
    Sandbox box;
    box.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWallClockMs);
    lua_State* L = lua_newstate(CountingAlloc, &box);
    if (L == nullptr) return "no Lua state";
    lua_sethook(L, StopRunaway, LUA_MASKCOUNT, kHookInterval);
    // Only what a table of numbers can need: no files, processes or modules.
    const lua_CFunction libs[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math};
    for (lua_CFunction open : libs) {
        if (lua_cpcall(L, open, nullptr) != 0) return ErrorOf(L);
    }
    for (const char* unsafe : {"dofile", "loadfile", "load", "loadstring", "require", "module"}) {
        lua_pushnil(L);
        lua_setglobal(L, unsafe);
    }
    if (luaL_loadbuffer(L, chunk.constData(), static_cast<size_t>(chunk.size()), "=mark.lua") != 0 ||
        lua_pcall(L, 0, 0, 0) != 0)
        return ErrorOf(L);
    if (lua_cpcall(L, ReadGlobals, out) != 0) return ErrorOf(L);
    return std::string();
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The child's answer: the readout, then the reason's bytes (none on success).
[[noreturn]] void ChildRun(int fd, const QByteArray& chunk) {
    Readout out;
    const std::string why = RunChunk(chunk, &out);
    const uint32_t size = static_cast<uint32_t>(why.size());
    const bool ok = WriteAll(fd, &out, sizeof out) && WriteAll(fd, &size, sizeof size) && WriteAll(fd, why.data(), why.size());
    ::_exit(ok ? 0 : 1);
}

// A script runner started and not yet answered.
struct Runner {
    pid_t pid = -1;
    int fd = -1;
    QString error;  // why it could not be started
};

// Starts the chunk in a child. The fork is made by the calling thread: a
// child forked while other threads of this process allocate could inherit a
// lock one of them held and never answer.
Runner StartSandboxed(const QByteArray& chunk) {
    Runner r;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        r.error = QStringLiteral("no pipe for the script runner");
        return r;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        r.error = QStringLiteral("the script runner could not be started");
        return r;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ChildRun(fds[1], chunk);
    }
    ::close(fds[1]);
    r.pid = pid;
    r.fd = fds[0];
    return r;
}

// Waits for the runner's answer under the wall-clock limit; "" and the
// readout, or the reason.
QString FinishSandboxed(const Runner& runner, Readout* out) {
    if (runner.pid < 0) return runner.error;
    const pid_t pid = runner.pid;
    const int fds[1] = {runner.fd};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWallClockMs + 1000);
    QByteArray answer;
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buffer, n);
    }
    ::close(fds[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return QStringLiteral("mark.lua runs too long");
    const size_t head = sizeof(Readout) + sizeof(uint32_t);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || static_cast<size_t>(answer.size()) < head)
        return QStringLiteral("the script runner stopped without an answer");
    std::memcpy(out, answer.constData(), sizeof(Readout));
    uint32_t size = 0;
    std::memcpy(&size, answer.constData() + sizeof(Readout), sizeof size);
    if (size == 0) return QString();
    return QString::fromUtf8(answer.constData() + head, std::min<qsizetype>(size, answer.size() - qsizetype(head)));
}

}  // namespace

int& EventMarkCodes::operator[](int i) { return this->*kMembers[i]; }
int EventMarkCodes::operator[](int i) const { return this->*kMembers[i]; }

void EventMarkCodes::SetDefaults() {
    for (int i = 0; i < kCount; ++i) (*this)[i] = i + 1;
}

namespace {

// The script read and its runner started.
Runner StartScript(const QString& path) {
    Runner r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("cannot open %1").arg(path);
        return r;
    }
    const QByteArray chunk = file.readAll();
    if (chunk.startsWith(LUA_SIGNATURE)) {
        r.error = QStringLiteral("%1 is a precompiled chunk; only source is run").arg(path);
        return r;
    }
    return StartSandboxed(chunk);
}

int FinishScript(const Runner& runner, EventMarkCodes* codes, QString* error) {
    Readout out;
    const QString why = FinishSandboxed(runner, &out);
    if (!why.isEmpty()) {
        if (error) *error = why;
        return 0;
    }
    for (int i = 0; i < EventMarkCodes::kCount; ++i)
        if (out.set[i]) (*codes)[i] = out.value[i];
    return 1;
}

}  // namespace

int EventMarkCodes::Load(const QString& path, QString* error) { return FinishScript(StartScript(path), this, error); }

namespace {

struct LoadedCodes {
    EventMarkCodes codes;
    QString error;
    int ok = 0;
};

LoadedCodes LoadCodes(const Runner& runner) {
    LoadedCodes r;
    r.codes.SetDefaults();
    r.ok = FinishScript(runner, &r.codes, &r.error);
    if (!r.ok) r.codes.SetDefaults();
    return r;
}

int TakeCodes(const LoadedCodes& loaded) {
    g_EventMarkCodes = loaded.codes;
    if (!loaded.ok) WriteErrorLog(QStringLiteral("Event codes keep their defaults: %1").arg(loaded.error));
    return loaded.ok;
}

std::mutex g_pendingMutex;
std::future<LoadedCodes> g_pending;

}  // namespace

int LoadEventMarkCodes() {
    WaitForEventMarkCodes();
    return TakeCodes(LoadCodes(StartScript(GetAppDir() + "/mark.lua")));
}

void StartLoadingEventMarkCodes() {
    WaitForEventMarkCodes();
    g_EventMarkCodes.SetDefaults();
    // The runner starts here; only the wait for its answer goes aside.
    const Runner runner = StartScript(GetAppDir() + "/mark.lua");
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_pending = std::async(std::launch::async, LoadCodes, runner);
}

int WaitForEventMarkCodes() {
    std::future<LoadedCodes> pending;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        if (!g_pending.valid()) return 1;
        pending = std::move(g_pending);
    }
    return TakeCodes(pending.get());
}
