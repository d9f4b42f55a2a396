#include "print/qel_breath_section.h"

#include "app/language_texts.h"

using namespace platform;

namespace {

// The factors written 0.7 and 0.72 are one unit in the last place above the
// nearest doubles: the pixel where factor × width is a whole number depends
// on it, and the printed layout has always fallen that way.
constexpr double kFactor70 = 0.7000000000000001;
constexpr double kFactor72 = 0.7200000000000001;
constexpr double kFactor30 = 0.3;
constexpr double kFactor275 = 0.275;

QString Label(const char* key) {
    const QString k = QString::fromLatin1(key);
    const bool pose = k.startsWith(QLatin1String("IDS_POSE"));
    return LoadLangString(k, pose ? QStringLiteral("DrawChan") : QStringLiteral("Report"));
}

QString F(double v) { return QString::asprintf("%.2f", v); }
QString D(int v) { return QString::number(v); }

}  // namespace

QString QelPercentText(int value) {
    return (value == 255 ? QStringLiteral("--") : QString::number(value)) + QLatin1Char('%');
}

QString QelSmallPercentText(double value) {
    // Nothing at all is not "a little".
    if (value <= 0.0) return QStringLiteral("0.00%");
    return (value < 0.01 ? QStringLiteral("<0.01") : QString::asprintf("%.2f", value)) + QLatin1Char('%');
}

QelPageItems LayoutQelBreathSection(const QelBreathResult& br, const CRect& box) {
    const int l = box.left, t = box.top, r = box.right, b = box.bottom;
    const int W = r - l, H = b - t;
    const int rh = H / 16, e = rh / 6;
    const auto& n = br.n;
    const auto& d = br.d;
    const auto& s = br.s;
    auto y = [&](int row) { return t + row * rh + e; };
    auto fx = [&](double factor) { return QelFractionX(factor, W, l + e); };

    QelPageItems items;
    items.Frame(l, t, r, b);
    for (int i : {0, 1, 2, 4, 5, 6, 7}) items.Line(l, t + H / 2 + i * rh, r, t + H / 2 + i * rh);
    for (int k = 1; k <= 5; ++k) items.Line(l + (k * W) / 6, t + H / 2, l + (k * W) / 6, t + H - rh);
    for (int k = 0; k <= 5; ++k) {
        const int mid = l + ((2 * k + 1) * W) / 12;
        items.Line(mid, t + 10 * rh, mid, t + 12 * rh);
        items.Line(mid, t + 11 * rh, l + ((2 * k + 2) * W) / 12, t + 11 * rh);
    }

    const int x0 = l + e, xFifth = l + (2 * W) / 5 + e;
    auto put = [&](int x, int row, const char* key, const QString& value) {
        items.Text(x, y(row), QelLabelled(Label(key), value));
    };
    put(x0, 1, "IDS_REPORT1", F(d[8] + d[36]));
    put(xFifth, 1, "IDS_REPORT2", F(d[8]));
    put(fx(kFactor70), 1, "IDS_REPORT3", F(d[36]));
    put(x0, 2, "IDS_REPORT4", s[9]);
    put(xFifth, 2, "IDS_REPORT5", s[10]);
    put(fx(kFactor72), 2, "IDS_REPORT6", QelPercentText(n[11]));
    put(x0, 3, "IDS_REPORT7", s[37]);
    put(xFifth, 3, "IDS_REPORT5", s[38]);
    put(fx(kFactor72), 3, "IDS_REPORT6", QelPercentText(n[39]));
    put(x0, 4, "IDS_REPORT8", D(n[5]));
    put(fx(kFactor30), 4, "IDS_REPORT9", s[6]);
    put(fx(kFactor72), 4, "IDS_REPORT10", QelSmallPercentText(d[7]));
    put(x0, 5, "IDS_REPORT11", D(n[33]));
    put(fx(kFactor30), 5, "IDS_REPORT12", s[34]);
    put(fx(kFactor72), 5, "IDS_REPORT10", QelSmallPercentText(d[35]));
    put(x0, 6, "IDS_REPORT13", D(n[1]));
    put(fx(kFactor30), 6, "IDS_REPORT14", D(n[2]));
    put(fx(kFactor72), 6, "IDS_STRING_SNORE", D(n[3]));

    // Lower table: headings, then one row of fields per body-position row.
    auto colX = [&](int k) { return l + (k * W) / 6 + e; };
    auto halfX = [&](int k) { return l + ((2 * k + 1) * W) / 12 + e; };
    const char* headings[6] = {"IDS_REPORT17", "IDS_REPORT18", "IDS_REPORT19",
                               "IDS_REPORT20", "IDS_REPORT21", "IDS_REPORT22"};
    for (int k = 0; k < 6; ++k) items.Text(colX(k), y(8), Label(headings[k]));
    struct Row {
        int row;
        bool rightHalf;
        const char* label;
        int fields[5];
    };
    const Row rows[] = {
        {9, false, "IDS_POSE1", {40, 15, 16, 17, 48}},   {10, true, "IDS_POSE4", {42, 21, 22, 23, 50}},
        {11, false, "IDS_POSE7", {41, 18, 19, 20, 49}},  {11, true, "IDS_POSE3", {43, 24, 25, 26, 51}},
        {12, false, "IDS_POSE2", {44, 27, 28, 29, 52}},  {13, false, "IDS_REPORT23", {45, 30, 31, 32, 53}},
        {14, false, "IDS_REPORT22", {33, 12, 13, 14, 46}},
    };
    for (const Row& row : rows) {
        auto x = [&](int k) { return row.rightHalf ? halfX(k) : colX(k); };
        // The lateral sums fill the tall left half of the double row: written
        // on its middle, they read as neither the left- nor the right-side row.
        const bool tall = row.row == 11 && !row.rightHalf;
        const int at = tall ? y(row.row) - rh / 2 : y(row.row);
        items.Text(x(0), at, Label(row.label));
        for (int k = 1; k <= 5; ++k) items.Text(x(k), at, D(n[row.fields[k - 1]]));
    }

    put(x0, 15, "IDS_REPORT24", F(d[47]));
    put(fx(kFactor275), 15, "IDS_REPORT25", F(d[8]));
    put(l + W / 2 + e, 15, "IDS_REPORT26", F(d[36]));
    put(l + (3 * W) / 4 + e, 15, "IDS_REPORT27", F(d[4]));
    return items;
}

void DrawQelBreathSection(CDC* dc, const CRect& box, const QString& caseFolder, QelBreathResult* record) {
    if (!dc || !record) return;
    ReadResultRecord(ResultFilePath(caseFolder, QStringLiteral("breath.res")), record, StreamInQelBreathResult);
    PaintQelItems(dc, LayoutQelBreathSection(*record, box), nullptr);
}
