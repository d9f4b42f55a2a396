#pragma once

// The program's default printer settings, shared by every print and preview
// (in place of the application's stored printer set-up).

class QPrinter;

namespace platform {

// Made on first use, on the interface thread; lives until the process ends.
QPrinter& DefaultPrinter();
// Portrait orientation for the next print or preview.
void SetDefaultPrinterPortrait();

}  // namespace platform
