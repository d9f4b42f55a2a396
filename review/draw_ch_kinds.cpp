// Apart from the drawing: the event editing of the headless maintainer
// command asks this too, and must not bring the painter in with it.
#include "analysis/event_codes.h"
#include "app/mark_settings.h"
#include "review/draw_ch.h"

bool CDrawCh::IsGlobalEventKind(const MarkRecord& mark) {
    const int id = mark.MarkID;
    return id == g_EventMarkCodes.SleepBegin || id == g_EventMarkCodes.SleepEnd ||
           id == g_EventMarkCodes.ExceptionSeg || mark.IsLinkedTo(0);
}
