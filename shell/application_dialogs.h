#pragma once

class CQelPsgApp;

// Gives the application the dialogs of the other windows that its commands
// open (case library, import, global settings, recorder dialogs). Called once
// by start-up; a dialog not listed here makes its command say it is missing.
void RegisterApplicationDialogs(CQelPsgApp& app);
