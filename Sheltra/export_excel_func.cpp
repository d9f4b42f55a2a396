#include "Sheltra/export_excel_func.h"

#include <tinyxml.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "Sheltra/xlsx_package.h"
#include "platform/fs/regular_file.h"
#include "platform/text/xml_depth.h"

namespace {

const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPackageRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kDrawingType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const char kImageType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const char kDrawingContent[] = "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr int kMaxRows = 1048576, kMaxColumns = 16384;

// The parser recurses once per level: a part nested deeper than any
// spreadsheet needs would run the stack out (on the export's worker thread
// that ends the program), so it is refused before parsing, as the
// configuration reader does.
constexpr int kMaxPartDepth = 256;

std::optional<TiXmlDocument> ParseXml(const QByteArray& data) {
    if (data.size() > XlsxPackage::kMaxPartBytes || platform::XmlNestingDepth(data, kMaxPartDepth) > kMaxPartDepth)
        return std::nullopt;
    TiXmlDocument doc;
    doc.Parse(data.constData(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error() || !doc.RootElement()) return std::nullopt;
    return doc;
}

QByteArray PrintXml(const TiXmlDocument& doc) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    return QByteArray(printer.CStr(), qsizetype(printer.Size()));
}

// XML 1.0 has no place for most control characters: they are dropped.
std::string XmlText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        clean += c;
    }
    return clean.toStdString();
}

// Folder of a part ("xl/worksheets/sheet1.xml" -> "xl/worksheets/"), and a
// target relative to it resolved to a part name.
std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string ResolvePart(const std::string& folder, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::vector<std::string> parts;
    const std::string path = folder + target;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t to = path.find('/', from);
        const std::string piece = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (piece == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        if (to == std::string::npos) break;
        from = to + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

std::string RelsOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

TiXmlDocument NewRels() {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    auto* root = new TiXmlElement("Relationships");
    root->SetAttribute("xmlns", kPackageRelNs);
    doc.LinkEndChild(root);
    return doc;
}

std::string AddRelationship(TiXmlDocument* rels, const char* type, const std::string& target) {
    TiXmlElement* root = rels->RootElement();
    std::string id;
    for (int n = 1;; ++n) {
        id = "rIdX" + std::to_string(n);
        bool used = false;
        for (TiXmlElement* e = root->FirstChildElement("Relationship"); e; e = e->NextSiblingElement("Relationship"))
            if (e->Attribute("Id") && id == e->Attribute("Id")) used = true;
        if (!used) break;
    }
    auto* rel = new TiXmlElement("Relationship");
    rel->SetAttribute("Id", id.c_str());
    rel->SetAttribute("Type", type);
    rel->SetAttribute("Target", target.c_str());
    root->LinkEndChild(rel);
    return id;
}

int RowOf(const TiXmlElement* row) {
    int r = 0;
    return row->QueryIntAttribute("r", &r) == TIXML_SUCCESS ? r : 0;
}

}  // namespace

namespace sheltra {

QString CellName(int row, int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

bool ParseCell(const QString& name, int* row, int* column) {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]{1,3})([0-9]{1,7})$"));
    const auto m = re.match(name);
    if (!m.hasMatch()) return false;
    int c = 0;
    for (const QChar ch : m.captured(1).toUpper()) c = c * 26 + (ch.unicode() - 'A' + 1);
    const int r = m.captured(2).toInt();
    if (r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns) return false;
    if (row) *row = r;
    if (column) *column = c;
    return true;
}

QString PercentIntText(int value) {
    return value > 0 && value <= 100 ? QStringLiteral("%1%").arg(value) : QStringLiteral("--");
}

QString PercentFloatText(float value) {
    // The stored single-precision value, widened, against the double 0.01.
    if (double(value) < 0.01) return QStringLiteral("<0.01%");
    return QString::asprintf("%.2f%%", double(value));
}

QString HmsText(int milliseconds) {
    const int s = milliseconds / 1000;
    return QString::asprintf("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
}

QString BmiText(int heightCm, int weightKg) {
    // Without a height or a weight there is no BMI to print.
    if (heightCm <= 0 || weightKg <= 0) return QString();
    const long long squared = static_cast<long long>(heightCm) * heightCm;
    return QString::asprintf("%.1f", double(weightKg) * 10000.0 / double(squared));
}

}  // namespace sheltra

struct CExportExcelFunc::State {
    QString path;
    QString error;
    XlsxPackage package;
    std::string sheetPart;
    TiXmlDocument sheet;
    bool open = false;
    int originRow = 1, originColumn = 1;  // the current range's top-left cell
    // The sheet's drawing, made when the first picture is placed.
    std::string drawingPart;
    TiXmlDocument drawing;
    TiXmlDocument drawingRels;
    bool haveDrawing = false;

    bool WriteCell(int row, int column, const QString& text);
    bool EnsureDrawing();
    bool AddPicture(const QString& from, const QString& to, const QString& file);
    void Store();
};

bool CExportExcelFunc::State::WriteCell(int row, int column, const QString& text) {
    if (!open || row < 1 || column < 1 || row > kMaxRows || column > kMaxColumns) return false;
    TiXmlElement* root = sheet.RootElement();
    TiXmlElement* data = root->FirstChildElement("sheetData");
    if (!data) {
        // A sheet without cells gets its cell table where the format puts it: before what follows it.
        TiXmlElement fresh("sheetData");
        TiXmlElement* after = nullptr;
        for (const char* next : {"sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios", "autoFilter",
                                 "sortState", "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr",
                                 "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions",
                                 "pageMargins", "pageSetup", "headerFooter", "drawing"}) {
            if ((after = root->FirstChildElement(next))) break;
        }
        data = (after ? root->InsertBeforeChild(after, fresh) : root->InsertEndChild(fresh))->ToElement();
    }
    TiXmlElement* rowElement = nullptr;
    for (TiXmlElement* r = data->FirstChildElement("row"); r; r = r->NextSiblingElement("row")) {
        const int n = RowOf(r);
        if (n == row) {
            rowElement = r;
            break;
        }
        if (n > row) {
            TiXmlElement fresh("row");
            fresh.SetAttribute("r", row);
            rowElement = data->InsertBeforeChild(r, fresh)->ToElement();
            break;
        }
    }
    if (!rowElement) {
        auto* fresh = new TiXmlElement("row");
        fresh->SetAttribute("r", row);
        rowElement = data->LinkEndChild(fresh)->ToElement();
    }
    rowElement->RemoveAttribute("spans");  // no longer true once a cell is added outside them
    const std::string name = sheltra::CellName(row, column).toStdString();
    TiXmlElement* cell = nullptr;
    int implied = 0;
    for (TiXmlElement* c = rowElement->FirstChildElement("c"); c; c = c->NextSiblingElement("c")) {
        int cr = 0, cc = 0;
        const char* ref = c->Attribute("r");
        if (ref && sheltra::ParseCell(QString::fromLatin1(ref), &cr, &cc)) {
            implied = cc;
        } else {
            cc = ++implied;
            c->SetAttribute("r", sheltra::CellName(row, cc).toStdString().c_str());
        }
        if (cc == column) {
            cell = c;
            break;
        }
        if (cc > column) {
            TiXmlElement fresh("c");
            fresh.SetAttribute("r", name.c_str());
            cell = rowElement->InsertBeforeChild(c, fresh)->ToElement();
            break;
        }
    }
    if (!cell) {
        auto* fresh = new TiXmlElement("c");
        fresh->SetAttribute("r", name.c_str());
        cell = rowElement->LinkEndChild(fresh)->ToElement();
    }
    // Text, always: the template's style of the cell stays.
    cell->Clear();
    cell->SetAttribute("t", "inlineStr");
    auto* is = new TiXmlElement("is");
    auto* t = new TiXmlElement("t");
    t->SetAttribute("xml:space", "preserve");
    t->LinkEndChild(new TiXmlText(XmlText(text)));
    is->LinkEndChild(t);
    cell->LinkEndChild(is);
    return true;
}

bool CExportExcelFunc::State::EnsureDrawing() {
    if (haveDrawing) return true;
    TiXmlElement* root = sheet.RootElement();
    const std::string sheetRelsName = RelsOf(sheetPart);
    TiXmlDocument sheetRels;
    if (package.Has(sheetRelsName)) {
        auto parsed = ParseXml(package.Part(sheetRelsName));
        if (!parsed) return false;
        sheetRels = *parsed;
    } else {
        sheetRels = NewRels();
    }
    if (TiXmlElement* existing = root->FirstChildElement("drawing")) {
        // The template has a drawing already: the pictures join it.
        const char* id = existing->Attribute("r:id");
        for (TiXmlElement* e = sheetRels.RootElement()->FirstChildElement("Relationship"); e && id;
             e = e->NextSiblingElement("Relationship")) {
            if (e->Attribute("Id") && std::string(id) == e->Attribute("Id") && e->Attribute("Target"))
                drawingPart = ResolvePart(FolderOf(sheetPart), e->Attribute("Target"));
        }
        auto parsed = drawingPart.empty() ? std::nullopt : ParseXml(package.Part(drawingPart));
        if (!parsed) return false;
        drawing = *parsed;
    } else {
        for (int n = 1;; ++n) {
            drawingPart = "xl/drawings/drawing" + std::to_string(n) + ".xml";
            if (!package.Has(drawingPart)) break;
        }
        drawing = TiXmlDocument();
        drawing.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
        auto* wsDr = new TiXmlElement("xdr:wsDr");
        wsDr->SetAttribute("xmlns:xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
        wsDr->SetAttribute("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
        wsDr->SetAttribute("xmlns:r", kRelNs);
        drawing.LinkEndChild(wsDr);
        const std::string id = AddRelationship(&sheetRels, kDrawingType, "../drawings/" + drawingPart.substr(12));
        if (!root->Attribute("xmlns:r")) root->SetAttribute("xmlns:r", kRelNs);
        TiXmlElement element("drawing");
        element.SetAttribute("r:id", id.c_str());
        TiXmlElement* after = nullptr;
        for (const char* next : {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
                                 "webPublishItems", "tableParts", "extLst"}) {
            if ((after = root->FirstChildElement(next))) break;
        }
        if (after)
            root->InsertBeforeChild(after, element);
        else
            root->InsertEndChild(element);
        package.SetPart(sheetRelsName, PrintXml(sheetRels));
        // The package says what the new part is.
        auto types = ParseXml(package.Part("[Content_Types].xml"));
        if (!types) return false;
        auto* over = new TiXmlElement("Override");
        over->SetAttribute("PartName", ("/" + drawingPart).c_str());
        over->SetAttribute("ContentType", kDrawingContent);
        types->RootElement()->LinkEndChild(over);
        package.SetPart("[Content_Types].xml", PrintXml(*types));
    }
    const std::string drawingRelsName = RelsOf(drawingPart);
    if (package.Has(drawingRelsName)) {
        auto parsed = ParseXml(package.Part(drawingRelsName));
        if (!parsed) return false;
        drawingRels = *parsed;
    } else {
        drawingRels = NewRels();
    }
    haveDrawing = true;
    return true;
}

bool CExportExcelFunc::State::AddPicture(const QString& from, const QString& to, const QString& file) {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!sheltra::ParseCell(from, &r1, &c1) || !sheltra::ParseCell(to, &r2, &c2)) return false;
    // The range becomes the current range before the picture is read, as the
    // cell writes that follow address it whether or not the picture loads.
    originRow = r1;
    originColumn = c1;
    const QImage image = platform::ReadImageFile(file);  // a regular file only: a FIFO would block
    if (image.isNull()) return false;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    if (!EnsureDrawing()) return false;
    std::string media;
    for (int n = 1;; ++n) {
        media = "xl/media/image" + std::to_string(n) + ".png";
        if (!package.Has(media)) break;
    }
    package.SetPart(media, png);
    auto types = ParseXml(package.Part("[Content_Types].xml"));
    if (!types) return false;
    bool pngKnown = false;
    for (TiXmlElement* e = types->RootElement()->FirstChildElement("Default"); e; e = e->NextSiblingElement("Default"))
        if (e->Attribute("Extension") && QString::fromUtf8(e->Attribute("Extension")).compare("png", Qt::CaseInsensitive) == 0)
            pngKnown = true;
    if (!pngKnown) {
        TiXmlElement def("Default");
        def.SetAttribute("Extension", "png");
        def.SetAttribute("ContentType", "image/png");
        if (TiXmlNode* first = types->RootElement()->FirstChild())
            types->RootElement()->InsertBeforeChild(first, def);
        else
            types->RootElement()->InsertEndChild(def);
        package.SetPart("[Content_Types].xml", PrintXml(*types));
    }
    const std::string id = AddRelationship(&drawingRels, kImageType, "../media/" + media.substr(9));
    int shapes = 0;
    for (TiXmlElement* e = drawing.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) ++shapes;
    // Two corners: the picture stretches over the whole range.
    auto* anchor = new TiXmlElement("xdr:twoCellAnchor");
    auto corner = [](const char* tag, int column0, int row0) {
        auto* e = new TiXmlElement(tag);
        for (const auto& [name, value] : {std::pair<const char*, int>{"xdr:col", column0}, {"xdr:colOff", 0},
                                          {"xdr:row", row0}, {"xdr:rowOff", 0}}) {
            auto* v = new TiXmlElement(name);
            v->LinkEndChild(new TiXmlText(std::to_string(value)));
            e->LinkEndChild(v);
        }
        return e;
    };
    anchor->LinkEndChild(corner("xdr:from", c1 - 1, r1 - 1));
    anchor->LinkEndChild(corner("xdr:to", c2, r2));
    TiXmlDocument pic;
    const QByteArray picXml =
        QStringLiteral(
            "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"%1\" name=\"Picture %1\"/><xdr:cNvPicPr/></xdr:nvPicPr>"
            "<xdr:blipFill><a:blip r:embed=\"%2\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
            "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>")
            .arg(shapes + 2)
            .arg(QString::fromStdString(id))
            .arg(qint64(image.width()) * 9525)
            .arg(qint64(image.height()) * 9525)
            .toUtf8();
    pic.Parse(picXml.constData(), nullptr, TIXML_ENCODING_UTF8);
    anchor->InsertEndChild(*pic.RootElement());
    anchor->LinkEndChild(new TiXmlElement("xdr:clientData"));
    drawing.RootElement()->LinkEndChild(anchor);
    return true;
}

void CExportExcelFunc::State::Store() {
    package.SetPart(sheetPart, PrintXml(sheet));
    if (haveDrawing) {
        package.SetPart(drawingPart, PrintXml(drawing));
        package.SetPart(RelsOf(drawingPart), PrintXml(drawingRels));
    }
}

CExportExcelFunc::CExportExcelFunc() : m(std::make_unique<State>()) {}
// A copy edits a workbook of its own, from the state the original had.
CExportExcelFunc::CExportExcelFunc(const CExportExcelFunc& other) : m(std::make_unique<State>(*other.m)) {}
CExportExcelFunc& CExportExcelFunc::operator=(const CExportExcelFunc& other) {
    if (this != &other) *m = *other.m;
    return *this;
}
CExportExcelFunc::~CExportExcelFunc() = default;

int CExportExcelFunc::InitExcel(QString path) {
    try {
        *m = State();
        m->path = path;
        const auto refuse = [this](const QString& why) {
            m->error = why;
            return -1;
        };
        if (!m->package.Open(path, &m->error)) return -1;
        const auto parse = [this, &path](const std::string& part) {
            auto doc = ParseXml(m->package.Part(part));
            if (!doc)
                m->error = QStringLiteral("%1: the part %2 is missing, does not parse, is larger than %3 bytes or "
                                          "nests elements deeper than %4 levels")
                               .arg(path, QString::fromStdString(part))
                               .arg(XlsxPackage::kMaxPartBytes)
                               .arg(kMaxPartDepth);
            return doc;
        };
        auto workbook = parse("xl/workbook.xml");
        if (!workbook) return -1;
        auto rels = parse("xl/_rels/workbook.xml.rels");
        if (!rels) return -1;
        const TiXmlElement* sheets = workbook->RootElement()->FirstChildElement("sheets");
        std::string id;
        for (const TiXmlElement* s = sheets ? sheets->FirstChildElement("sheet") : nullptr; s; s = s->NextSiblingElement("sheet")) {
            const char* name = s->Attribute("name");
            if (name && QString::fromUtf8(name).compare(QStringLiteral("sheet1"), Qt::CaseInsensitive) == 0 &&
                s->Attribute("r:id")) {
                id = s->Attribute("r:id");
                break;
            }
        }
        if (id.empty()) return refuse(QStringLiteral("%1 holds no sheet named sheet1").arg(path));
        for (const TiXmlElement* r = rels->RootElement()->FirstChildElement("Relationship"); r;
             r = r->NextSiblingElement("Relationship")) {
            if (r->Attribute("Id") && id == r->Attribute("Id") && r->Attribute("Target"))
                m->sheetPart = ResolvePart("xl/", r->Attribute("Target"));
        }
        if (m->sheetPart.empty() || !m->package.Has(m->sheetPart))
            return refuse(QStringLiteral("%1: the part of sheet1 is missing").arg(path));
        auto sheet = parse(m->sheetPart);
        if (!sheet) return -1;
        m->sheet = *sheet;
        m->open = true;
        return 1;
    } catch (...) {
        m->open = false;
        m->error = QStringLiteral("%1 could not be read (out of memory)").arg(path);
        return -1;
    }
}

QString CExportExcelFunc::LastError() const { return m->error; }

int CExportExcelFunc::FillRowColInfo(int row, int column, QString text) {
    try {
        return m->WriteCell(m->originRow + row - 1, m->originColumn + column - 1, text) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int CExportExcelFunc::SetExcelInfo(const tPRINT_REPORT_INFO_TX41& info, QString picture, QString breathPicture,
                                   QString spo2Picture) {
    using namespace sheltra;
    try {
        const PatientInfoResult& p = info.PatientInfo;
        const DurationResult& d = info.Duration;
        const BreathResult& b = info.Breath;
        const SpO2Result& s = info.SpO2;
        const PulseResult& u = info.Pulse;
        const DiagnosisTexts& t = info.Diagnosis;
        const QString dash = QStringLiteral("---");
        auto n = [](int v) { return QString::number(v); };
        // An age, height or weight the card does not give is left blank.
        auto known = [](int v) { return v > 0 ? QString::number(v) : QString(); };
        auto f2 = [](float v) { return QString::asprintf("%.2f", double(v)); };
        const struct {
            int row, column;
            QString text;
        } cells[] = {
            {1, 1, t.strTitle},           {3, 4, p.strName},
            {4, 4, p.strPatientID},       {5, 4, p.strSex},
            {6, 4, known(p.nAge)},            {3, 8, p.strDepartment},
            {4, 8, p.strHospitalNo},      {5, 8, p.strBedNo},
            {3, 12, known(p.nHeight)},    {4, 12, known(p.nWeight)},
            {5, 12, BmiText(p.nHeight, p.nWeight)},
            {8, 6, d.strReportDate},      {10, 4, d.strRecordStart},
            {10, 7, d.strRecordEnd},      {10, 10, d.strRecordLength},
            {11, 4, d.strSleepStart},     {11, 7, d.strSleepEnd},
            {11, 10, d.strSleepLength},   {14, 8, f2(b.fAHI)},
            {16, 4, HmsText(b.nMaxApneaMs)},           {16, 6, b.strMaxApneaTime},
            {16, 8, PercentIntText(b.nMaxApneaMinSpO2)}, {17, 4, HmsText(b.nMaxHypopneaMs)},
            {17, 6, b.strMaxHypopneaTime},             {17, 8, PercentIntText(b.nMaxHypopneaMinSpO2)},
            {19, 4, n(b.nApneaCount)},    {19, 5, HmsText(b.nApneaTotalMs)},
            {19, 7, PercentFloatText(b.fApneaPercent)}, {19, 9, f2(b.fApneaIndex)},
            {20, 4, n(b.nHypopneaCount)}, {20, 5, HmsText(b.nHypopneaTotalMs)},
            {20, 7, PercentFloatText(b.fHypopneaPercent)}, {20, 9, f2(b.fHypopneaIndex)},
            {21, 5, n(b.nBreathCount)},   {21, 9, n(b.nBreathRate)},
            {26, 5, f2(s.fODI)},          {26, 7, dash},
            {27, 5, n(s.nDesatCount)},    {28, 5, n(s.nBaselineSpO2)},
            {28, 7, dash},                {29, 5, n(s.nMeanSpO2)},
            {29, 7, dash},                {30, 5, n(s.nDesatBelow90)},
            {31, 5, n(s.nDesatBelow80)},  {32, 5, n(s.nMaxDesatParam)},
            {32, 7, s.strMaxParamTime},   {33, 5, n(s.nMeanDesatSec)},
            {33, 7, dash},                {34, 5, n(s.nMaxDesatMs / 1000)},
            {34, 7, s.strMaxDesatTime},   {35, 5, n(s.nMeanDesatNadir)},
            {35, 7, dash},                {36, 5, dash},
            {39, 5, n(u.nMaxPulse)},      {39, 7, u.strMaxPulseTime},
            {39, 9, n(u.nMinPulse)},      {39, 11, u.strMinPulseTime},
            {39, 13, n(u.nAvgPulse)},     {42, 2, t.strDiagnosis},
            {43, 6, t.strPhysician},      {43, 10, t.strReportDate},
        };
        for (const auto& c : cells)
            if (!m->WriteCell(m->originRow + c.row - 1, m->originColumn + c.column - 1, c.text)) return 0;
        // The pictures: the patient's photo when a path is given, the trends
        // when their files exist.
        const struct {
            QString path;
            bool mustExist;
            const char *from, *to;
        } pictures[] = {{picture, false, "M3", "N6"}, {breathPicture, true, "K14", "N21"}, {spo2Picture, true, "I25", "N36"}};
        for (const auto& pic : pictures) {
            if (pic.path.isEmpty() || (pic.mustExist && !QFileInfo::exists(pic.path))) continue;
            if (!m->AddPicture(QLatin1String(pic.from), QLatin1String(pic.to), pic.path)) return -1;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

QString CExportExcelFunc::LastSaveError() const { return m->package.LastError(); }

int CExportExcelFunc::DistroyExcel() {
    try {
        if (!m->open) return 0;
        m->Store();
        if (!m->package.Save(m->path)) return 0;
        m->open = false;
        return 1;
    } catch (...) {
        return 0;
    }
}
