#pragma once

// Command ids of the menus and toolbars, and the ids of the icons and
// bitmaps the windows show. The numbers are the program's own and stay fixed:
// other windows and the language prompts refer to them.

enum CommandId : int {
    ID_GLOBAL_SET = 32771,
    ID_SYS_CASEMANAGE = 32772,
    ID_FILE_IMPORT_DATA = 32773,
    ID_FILTER_SET = 32774,
    ID_PRINT_PREVIEW_CASE = 32779,
    ID_INIT_SD = 32780,
    ID_APP_HELP = 32790,
    ID_ANY_FILE_ARCHIVE = 32792,
    ID_REPORT_VIEW = 32793,
    ID_PATIENT_INFO = 32794,
    ID_REPORT_TEMPLATE = 32795,
    ID_CALIBRATE_POSITION = 32815,
    ID_DEVICE_SETTINGS = 32816,
    ID_EVENTLIST_VIEW = 32842,
    ID_REANALYSE = 32849,
    ID_UNDO = 32859,
    ID_REDO = 32860,
    ID_CLOSE_CASE = 32861,           // case menu: back to the start screen
    ID_GLOBAL_SET_PROGRAM = 32862,   // case menu: the program's settings, not the case's copy

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
};

// Private messages of the main frame.
enum : int {
    WM_USER = 0x0400,
    WM_OPEN_CASE = WM_USER + 201,
    WM_OPEN_CASE_IN_WAVE = WM_USER + 202,
};

// Icons (files data/icons/<id>.svg). The start toolbar's image list holds
// 172, 159, 164, 160, 165, 166, 167, 162, 168, 169, 170 as images 0 to 10.
enum IconId : int {
    IDR_MAINFRAME = 128,
    IDI_MAIN = 129,
    IDI_INIT_RECORDER = 159,
    IDI_HELP = 160,
    IDI_REPORT = 162,
    IDI_IMPORT = 164,
    IDI_EVENT_LIST = 165,
    IDI_UNDO = 166,
    IDI_GLOBAL_SET = 167,
    IDI_REDO = 168,
    IDI_REANALYSE = 169,
    IDI_CASE_LIBRARY = 170,
    IDI_EXIT = 172,
};
