#pragma once

// The records the report library's interface takes besides the property
// records: the page filter, the image request, the new-control record, the
// page command and the flow state of a reflow.

#include <QString>

#include <vector>

#include "Folvane/src/grid_control.h"
#include "Folvane/src/property_records.h"
#include "Folvane/src/report_control.h"

namespace folvane {

struct PageFilterEntry {
    int PageID = 0;
    std::vector<int> CtrlIDs;
};

// Load mode 0 every page; 1 the listed pages, in list order; 2 as 1 with only
// the listed controls, then the name table is rebuilt and the pages reflowed;
// 3 as 2, every control left where the template places it (no reflow).
struct PageFilter {
    int LoadMode = 0;
    std::vector<PageFilterEntry> Pages;
};

enum ImageFormat : int { kImageJpeg = 0, kImageGif = 1, kImageTiff = 2, kImagePng = 3, kImageBmp = 4 };

struct PageImageRequest {
    int PageIndex = 0;
    int Format = kImagePng;
    int Width = -1;   // negative: the page's own size in page pixels
    int Height = -1;
    QString Path;
};

// AddGridCtrl / page AddCtrl: type 2 a grid (with its creation record), 3 a chart.
struct NewCtrlRecord {
    int CtrlType = 0;
    double Width = 0.0, Height = 0.0;  // a chart's extent (set to 10 x 10 mm)
    GridCreateRecord Grid;
};

// A control's part in the flow: who it is, where, and who moves with it.
struct FlowRecord {
    int ID = 0;
    double X = 0.0, Y = 0.0, Width = 0.0, Height = 0.0;
    std::vector<int> Followers;
};

// GetCtrlInfo: a control named by page group and id; the name is filled in
// from the name table and the answering control fills Info.
struct CtrlInfoRequest {
    int Group = -1;
    int ID = -1;
    QString Name;
    CtrlInfo Info;
};

// What GetDeviceScale reads of a device: resolution in pixels and size in mm.
struct DeviceMetrics {
    int HorzRes = 0, HorzSize = 0, VertRes = 0, VertSize = 0;
};

// One state for a whole reflow: Page is the page that receives groups (-1
// before the first), the cursor and room are in millimetres.
struct FlowState {
    int Page = -1;
    int PageCount = 0;
    double CursorX = 0.0, CursorY = 0.0;
    double RoomWidth = 0.0, RoomHeight = 0.0;
};

}  // namespace folvane
