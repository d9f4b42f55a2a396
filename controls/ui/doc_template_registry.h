#pragma once

// The document kinds the application shows (1 start screen, 2 case window),
// each by the frame that makes it. The program registers them at start, so
// the shell opens a kind without knowing the window's class.

#include <functional>

class CMDIChildFrame;
class CMDIFrameHost;

class CDocTemplateRegistry {
public:
    using FrameFactory = std::function<CMDIChildFrame*(CMDIFrameHost* host)>;

    // Replaces the kind's factory; an empty one removes the kind.
    static void Register(int kind, FrameFactory factory);
    // A new frame of that kind; null when the kind is not registered.
    static CMDIChildFrame* Create(int kind, CMDIFrameHost* host);
    static bool Has(int kind);
};
