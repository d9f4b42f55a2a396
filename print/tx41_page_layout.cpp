#include "print/tx41_page_layout.h"

using platform::CRect;

namespace {

// x from a/b to c/d of the width, y from e/f to g/h of the height.
struct Fractions {
    int page_l, page_t, w, h;
    int X(int n, int d) const { return page_l + n * w / d; }
    int Y(int n, int d) const { return page_t + n * h / d; }
};

}  // namespace

Tx41PageOneLayout LayOutTx41PageOne(const CRect& page) {
    const Fractions f{page.left, page.top, page.right - page.left, page.bottom - page.top};
    const int R = page.right, B = page.bottom, W = f.w, H = f.h;
    auto box = [&](int xn, int xd, int xn2, int xd2, int yn, int yd, int yn2, int yd2) {
        return CRect(f.X(xn, xd), f.Y(yn, yd), f.X(xn2, xd2), f.Y(yn2, yd2));
    };
    auto bar = [&](int yn, int yd, int yn2, int yd2) { return box(1, 15, 14, 15, yn, yd, yn2, yd2); };
    Tx41PageOneLayout l;
    l.title = box(1, 15, 14, 15, 1, 30, 1, 10);
    l.titleBars = {bar(1, 12, 1, 10), bar(1, 6, 11, 60), bar(1, 4, 4, 15),
                   bar(53, 120, 11, 24), bar(11, 15, 3, 4), bar(23, 30, 47, 60)};
    l.patient = box(1, 10, 4, 5, 1, 10, 1, 6);
    // The photo: 2.7 by 3.8 units of a fortieth of the width, right of the patient table.
    const int a = W / 40;
    const int photoWidth = static_cast<int>(2.7 * a), photoHeight = static_cast<int>(3.8 * a);
    const int photoLeft = static_cast<int>(R - W / 10 - 2.7 * a);
    l.photo = CRect(photoLeft, f.Y(1, 10), photoLeft + photoWidth, f.Y(1, 10) + photoHeight);
    l.startDate = box(1, 10, 2, 5, 11, 60, 1, 5);
    l.recordingTime = box(1, 10, 9, 10, 1, 5, 1, 4);
    l.ahiBar = box(1, 10, 1, 2, 11, 40, 13, 40);
    l.longestEvent = box(1, 10, 7, 10, 13, 40, 3, 8);
    l.eventStatistics = box(1, 10, 7, 10, 3, 8, 17, 40);
    l.breath = box(1, 10, 7, 10, 17, 40, 53, 120);
    l.breathPanel = box(7, 10, 9, 10, 4, 15, 53, 120);
    l.lowestSpO2Bar = box(1, 10, 1, 2, 7, 15, 31, 60);
    l.spo2Table = box(1, 10, 1, 2, 31, 60, 11, 15);
    l.spo2Distribution = box(31, 60, 11, 12, 7, 15, 3, 5);
    l.spo2Bands = box(31, 60, 11, 12, 3, 5, 11, 15);
    l.pulse = box(1, 10, 9, 10, 3, 4, 23, 30);
    const int signTop = B - H / 20, signBottom = B - H / 30;
    l.auditSignature = CRect(f.X(1, 4), signTop, f.X(1, 2), signBottom);
    l.physicianSignature = CRect(f.X(1, 2), signTop, f.X(3, 4), signBottom);
    l.reportDate = CRect(f.X(3, 4), signTop, R, signBottom);
    l.diagnosis = CRect(f.X(1, 10), f.Y(47, 60), f.X(9, 10), signTop);
    return l;
}

CRect Tx41PageNumberRect(const CRect& page) {
    return CRect(90 * page.right / 100, 95 * page.bottom / 100, 95 * page.right / 100, 99 * page.bottom / 100);
}

QPoint Tx41CommentOrigin(const CRect& page) { return QPoint(12 * page.right / 100, 195 * page.bottom / 200); }
