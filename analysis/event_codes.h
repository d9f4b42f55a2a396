#pragma once

// The 22 event codes. Defaults 1..22; each may be overridden by a numeric
// global of the same name in the program folder's mark.lua.

#include <QString>

struct EventMarkCodes {
    static constexpr int kCount = 22;
    // The names, in the order of their default codes 1..22.
    static const char* const kNames[kCount];

    int SleepBegin = 1;
    int SleepEnd = 2;
    int ExceptionSeg = 3;
    int Apnea = 4;
    int Hypopnea = 5;
    int Desaturation = 6;
    int MaxPulse = 7;
    int MinPulse = 8;
    int Snore = 9;
    int OSA = 10;
    int CSA = 11;
    int MSA = 12;
    int ThoraxApnea = 13;
    int AbdomApnea = 14;
    int HRAcc = 15;
    int HRDec = 16;
    int Arrhythmia = 17;
    int S0 = 18;
    int S1 = 19;
    int S2 = 20;
    int MinSpO2 = 21;
    int ArtefactFlow = 22;

    // Code i (0..21) in the order of kNames.
    int& operator[](int i);
    int operator[](int i) const;

    // Back to 1..22.
    void SetDefaults();
    // Runs the script in a fresh Lua state and takes every name that it leaves
    // as a number. A missing file, a precompiled chunk, a syntax or run-time
    // error, a script that runs too long (a wall-clock limit, whatever it
    // does) or asks for too much memory keeps every default; 0 then, with the
    // reason in *error. 1 when the script ran. The script runs in a child
    // process, so it can neither hang nor crash the caller.
    int Load(const QString& path, QString* error = nullptr);
};

// The codes of the process; loaded at start-up from mark.lua.
extern EventMarkCodes g_EventMarkCodes;

// Loads g_EventMarkCodes from "<program folder>/mark.lua" (reasons of a
// failure go to the error log).
int LoadEventMarkCodes();

// The same on a thread of its own, so starting the script's sandbox is off
// the caller's path; g_EventMarkCodes keeps the defaults until
// WaitForEventMarkCodes takes the result (the processing does before its
// analyses). WaitForEventMarkCodes returns LoadEventMarkCodes's result, 1 at
// once when no load is pending.
void StartLoadingEventMarkCodes();
int WaitForEventMarkCodes();
