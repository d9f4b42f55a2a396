#include "print/spo2_position_table.h"

#include <QFile>

#include "app/language_texts.h"

using namespace platform;

QelPageItems LayoutSpO2PositionTable(const QelSpO2Result& spo2, const CRect& box) {
    auto report = [](const char* key) { return LoadLangString(QString::fromLatin1(key), QStringLiteral("Report")); };
    auto pose = [](const char* key) { return LoadLangString(QString::fromLatin1(key), QStringLiteral("DrawChan")); };
    const int L = box.left, T = box.top, R = box.right;
    const int W = R - L, H = box.bottom - T;
    const int rh = H / 10, m = rh / 6;
    auto xc = [&](int c) { return L + (c * W) / 6; };
    auto mid = [&](int c) { return L + ((2 * c + 1) * W) / 12; };
    auto yk = [&](int k) { return T + k * rh; };

    QelPageItems items;
    items.Frame(L, T, R, T + H);
    for (int k : {2, 4, 5, 7, 8, 9}) items.Line(L, yk(k), R, yk(k));
    for (int c = 1; c <= 5; ++c) items.Line(xc(c), yk(2), xc(c), T + H);
    for (int c = 0; c <= 5; ++c) {
        items.Line(mid(c), yk(5), mid(c), yk(7));
        items.Line(mid(c), yk(6), xc(c + 1), yk(6));
    }

    items.Text(xc(0) + m, yk(2) + m, report("IDS_REPORT34"));
    const char* bands[5] = {"80%-89%", "70%-79%", "60%-69%", "50%-59%", "<50%"};
    for (int c = 1; c <= 5; ++c) items.Text(xc(c) + m, yk(2) + m, QString::fromLatin1(bands[c - 1]));

    items.Text(xc(0) + m, yk(4) + m, pose("IDS_POSE1"));
    // The lateral sums fill the tall left half of rows 5-6: written on its
    // middle, they read as neither the left- nor the right-side row.
    const int lateralY = yk(5) + rh / 2 + m;
    items.Text(xc(0) + m, lateralY, pose("IDS_POSE7"));
    items.Text(mid(0) + m, yk(5) + m, pose("IDS_POSE4"));
    items.Text(mid(0) + m, yk(6) + m, pose("IDS_POSE3"));
    items.Text(xc(0) + m, yk(7) + m, pose("IDS_POSE2"));
    items.Text(xc(0) + m, yk(8) + m, report("IDS_REPORT23"));
    items.Text(xc(0) + m, yk(9) + m, report("IDS_REPORT22"));

    items.Text(xc(0) + m, yk(0) + m, report("IDS_REPORT28"));

    const QString figures[5] = {QString::number(spo2.n[0]) + QLatin1Char('%'),
                                QString::number(spo2.n[1]) + QLatin1Char('%'),
                                QString::number(spo2.n[2]) + QLatin1Char('%'), QString::number(spo2.n[3]),
                                QString::asprintf("%.2f", spo2.dODI)};
    const char* figureLabels[5] = {"IDS_REPORT30", "IDS_REPORT31", "IDS_REPORT32", "IDS_REPORT44", "IDS_REPORT33"};
    for (int c = 0; c < 5; ++c) items.Text(xc(c) + m, yk(1) + m, QelLabelled(report(figureLabels[c]), figures[c]));

    for (int b = 1; b <= 5; ++b) {
        const int c = b;
        const QString* g = &spo2.s[static_cast<size_t>((b - 1) * 7)];
        items.Text(xc(c) + m, yk(9) + m, g[0]);
        items.Text(xc(c) + m, yk(4) + m, g[1]);
        items.Text(xc(c) + m, lateralY, g[2], true);
        items.Text(mid(c) + m, yk(5) + m, g[3], true);
        items.Text(mid(c) + m, yk(6) + m, g[4], true);
        items.Text(xc(c) + m, yk(7) + m, g[5]);
        items.Text(xc(c) + m, yk(8) + m, g[6]);
    }
    return items;
}

bool DrawSpO2PositionTable(CDC* dc, const CRect& box, const QString& caseFolder, const LOGFONT* smallFont,
                           QelSpO2Result* record) {
    if (!dc || !record) return false;
    const QString path = ResultFilePath(caseFolder, QStringLiteral("spo2.res"));
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) return false;
    probe.close();
    ReadResultRecord(path, record, StreamInQelSpO2Result);
    PaintQelItems(dc, LayoutSpO2PositionTable(*record, box), smallFont);
    return true;
}
