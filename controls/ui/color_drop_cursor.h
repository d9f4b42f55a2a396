#pragma once

// The pipette cursor shown while a colour is dragged from a colour control.
// Its hot spot is the pipette's tip at the bottom-left.

#include <QCursor>

QCursor ColorDropCursor();
