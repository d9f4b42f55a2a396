#include "shell/logo_form_view.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/app_globals.h"
#include "app/command_ids.h"
#include "shell/icons.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "app/utilities.h"
#include "cases/recorder_hid_link.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

const QColor kNameColour(0x10, 0x09, 0x71);
const char kSequence[] = "vadrum";
bool g_bDeviceDetection = true;

QRect Edges(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// The picture control paints the logo stretched over its whole area.
class LogoPicture : public QWidget {
public:
    LogoPicture(const QImage* logo, QWidget* parent) : QWidget(parent), m_logo(logo) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_logo->isNull()) return;
        QPainter p(this);
        p.drawImage(rect(), *m_logo);
    }

private:
    const QImage* m_logo;
};

}  // namespace

QFont LogoFont(int height, int width, bool underline) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(height);
    f.setUnderline(underline);
    f.setWeight(QFont::Thin);
    f.setStyleHint(QFont::SansSerif);
    // The font is asked for by its average character width as well: stretch
    // the face's natural width to it.
    const int natural = QFontMetrics(f).averageCharWidth();
    if (natural > 0 && width > 0) f.setStretch(std::clamp(int(std::lround(100.0 * width / natural)), 1, 4000));
    return f;
}

namespace {

// The low byte of the key's virtual-key code: letters and digits are their
// upper-case characters; the other keys have codes of their own, never 0, so
// that any of them breaks the sequence.
unsigned char VirtualKeyByte(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<unsigned char>(qtKey);
    }
    static const struct {
        int qt;
        unsigned char vk;
    } kKeys[] = {{Qt::Key_Escape, 0x1B},   {Qt::Key_Tab, 0x09},     {Qt::Key_Backtab, 0x09},  {Qt::Key_Backspace, 0x08},
                 {Qt::Key_Space, 0x20},    {Qt::Key_Delete, 0x2E},  {Qt::Key_Insert, 0x2D},   {Qt::Key_Home, 0x24},
                 {Qt::Key_End, 0x23},      {Qt::Key_PageUp, 0x21},  {Qt::Key_PageDown, 0x22}, {Qt::Key_Left, 0x25},
                 {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},   {Qt::Key_Down, 0x28},     {Qt::Key_Shift, 0x10},
                 {Qt::Key_Control, 0x11},  {Qt::Key_Alt, 0x12},     {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14},
                 {Qt::Key_Print, 0x2C},    {Qt::Key_Meta, 0x5B},    {Qt::Key_Menu, 0x5D},     {Qt::Key_NumLock, 0x90},
                 {Qt::Key_ScrollLock, 0x91}};
    for (const auto& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<unsigned char>(0x70 + (qtKey - Qt::Key_F1));
    const auto low = static_cast<unsigned char>(qtKey & 0xFF);
    return low != 0 ? low : 0xFF;
}

}  // namespace

LogoLayout ComputeLogoLayout(const QRect& client) {
    LogoLayout l;
    const int left = client.left(), top = client.top();
    const int right = client.left() + client.width(), bottom = client.top() + client.height();
    const int cx = left + (right - left) / 2;
    const int cy = top + (bottom - top) / 2;
    const int pl = cx - 170, pt = cy - 80, pr = cx + 170, pb = cy + 200;
    const int W = pr - pl, H = pb - pt;
    l.title = QRect(0, 0, 0, 0);
    l.picture = Edges(pl, pt, pr, pb);
    l.heading = Edges(pl + 10, pt + H / 7, pr - 10, pt + 3 * H / 7 - 10);
    const int b1l = pl + W / 7, b1t = pt + 3 * H / 7, b1r = pr - 5 * W / 7, b1b = pt + 4 * H / 7;
    l.button1 = Edges(b1l, b1t, b1r, b1b);
    l.caption1 = Edges(b1r + (b1r - b1l) / 2, b1t + (b1b - b1t) / 3, pr - 12, b1b);
    const int b2l = pl + W / 7, b2t = pt + 5 * H / 7, b2r = pr - 5 * W / 7, b2b = pt + 6 * H / 7;
    l.button2 = Edges(b2l, b2t, b2r, b2b);
    l.caption2 = Edges(b2r + (b2r - b2l) / 2, b2t + (b2b - b2t) / 3, pr - 12, b2b);
    return l;
}

CLogoFormView::CLogoFormView() : CLangInterFormView(IDD) {
    using platform::setControlId;
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    m_picture = new LogoPicture(&m_logo, this);
    setControlId(m_picture, IDC_PICTURE);
    m_title = new QLabel(this);
    setControlId(m_title, IDC_TITLE);
    m_heading = new QLabel(this);
    setControlId(m_heading, IDC_HEADING);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    m_start = new QPushButton(this);
    setControlId(m_start, IDC_START);
    m_import = new QPushButton(this);
    setControlId(m_import, IDC_IMPORT);
    m_caption1 = new QLabel(this);
    setControlId(m_caption1, IDC_CAPTION1);
    m_caption2 = new QLabel(this);
    setControlId(m_caption2, IDC_CAPTION2);
    for (QLabel* l : {m_heading, m_caption1, m_caption2}) {
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (QPushButton* b : {m_start, m_import}) {
        b->setIconSize(QSize(32, 32));
        b->setFocusPolicy(Qt::TabFocus);
    }
    connect(m_start, &QPushButton::clicked, this, [this]() { OnStartButton(); });
    connect(m_import, &QPushButton::clicked, this, []() {
        if (CQelPsgApp* app = AfxGetApp()) app->OnImportCase();
    });
    qApp->installEventFilter(this);
}

CLogoFormView::~CLogoFormView() { qApp->removeEventFilter(this); }

void CLogoFormView::EnableDeviceDetection(bool enable) { g_bDeviceDetection = enable; }

void CLogoFormView::OnInitialUpdate() {
    LayoutControls();
    m_bInitialised = true;
    ApplyLanguageTexts();
    if (QWidget* main = window()) main->setWindowIcon(LoadAppIcon(IDI_MAIN));
    // A missing picture leaves the area unpainted.
    const QImage loaded(GetAppDir() + QStringLiteral("/START_LOGO.bmp"));
    m_logo = loaded.isNull() ? QImage() : loaded.scaled(m_picture->size());
    // The detection belongs to the application: it outlives this view, so
    // closing the start screen never waits for a pass.
    if (g_bDeviceDetection) {
        if (CQelPsgApp* app = AfxGetApp()) app->StartRecorderDetection();
    }
    setFocus();
    update();
}

void CLogoFormView::LayoutControls() {
    const LogoLayout l = ComputeLogoLayout(rect());
    m_title->setGeometry(l.title);
    m_picture->setGeometry(l.picture);
    m_heading->setGeometry(l.heading);
    m_start->setGeometry(l.button1);
    m_caption1->setGeometry(l.caption1);
    m_import->setGeometry(l.button2);
    m_caption2->setGeometry(l.caption2);
    m_picture->lower();
    m_start->setIcon(LoadAppIcon(IsProject("QEL310") ? IDI_INIT_RECORDER : IDI_CASE_LIBRARY));
    m_import->setIcon(LoadAppIcon(IDI_IMPORT));
}

bool CLogoFormView::ApplyLanguageTexts() {
    if (CDocument* doc = GetDocument()) doc->SetTitle(UiText(QStringLiteral("Menu"), QStringLiteral("IDS_START_MENU")));
    m_title->setFont(LogoFont(80, 60));
    m_heading->setFont(LogoFont(40, 25, true));
    m_caption1->setFont(LogoFont(20, 10));
    m_caption2->setFont(LogoFont(20, 10));
    const QString cm = QStringLiteral("Case Manage");
    m_caption1->setText(UiText(cm, IsProject("QEL310") ? QStringLiteral("IDS_INIT_SD") : QStringLiteral("IDS_CASEMAGE_DIALOG")));
    m_caption2->setText(UiText(cm, QStringLiteral("IDS_IMPORT_CASEDATA")));
    m_heading->setText(UiText(cm, QStringLiteral("IDS_STATIC_HEAD")));
    // Only the (hidden) title takes the product name's dark blue on the button
    // face; the heading and captions keep the default text colour.
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, kNameColour);
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    m_title->setPalette(pal);
    return true;
}

void CLogoFormView::OnStartButton() {
    CQelPsgApp* app = AfxGetApp();
    if (!app) return;
    if (IsProject("QEL310")) {
        app->OnInitRecorder();
    } else {
        app->OnCaseLibrary();
    }
}

void CLogoFormView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(80.0);
    p.setFont(f);
    p.setPen(kNameColour);
    const QRect r = rect();
    const QPoint centre(r.left() + r.width() / 2, r.top() + r.height() / 6);
    QRect box = p.fontMetrics().boundingRect(ProductName());
    box.moveCenter(centre);
    p.drawText(box, Qt::AlignCenter, ProductName());
}

void CLogoFormView::resizeEvent(QResizeEvent* event) {
    CLangInterFormView::resizeEvent(event);
    if (m_bInitialised) {
        LayoutControls();
        update();
    }
}

QString CLogoFormView::TypedKeys() const {
    QString s;
    for (unsigned char k : m_keys) {
        if (k == 0) break;
        s += QChar(k);
    }
    return s;
}

bool CLogoFormView::PreTranslateKey(int qtKey) {
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        const bool match = TypedKeys().compare(QLatin1String(kSequence), Qt::CaseInsensitive) == 0;
        std::fill(std::begin(m_keys), std::end(m_keys), 0);
        if (match) {
            OpenCopyrightDialog();
            return true;
        }
        return false;
    }
    for (unsigned char& k : m_keys) {
        if (k == 0) {
            k = VirtualKeyByte(qtKey);
            break;
        }
    }
    return false;
}

bool CLogoFormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w != this && !isAncestorOf(w)) return false;
    // Only the first delivery: a key passed on to the parents comes here again.
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && (focus == this || isAncestorOf(focus));
    if (focusInside ? w != focus : w != this) return false;
    return PreTranslateKey(static_cast<QKeyEvent*>(event)->key());
}

void CLogoFormView::OpenCopyrightDialog() {
    CopyrightDlg dlg;
    platform::Ui().ExecDialog(dlg);
}

CopyrightDlg::CopyrightDlg() {
    const QString company = QStringLiteral("Vantorix Project");
    setWindowTitle(company);
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(LoadAppIcon(IDI_MAIN).pixmap(48, 48));
    platform::setControlId(icon, IDC_ICON);
    auto* version = new QLabel(ProductName() + QLatin1Char(' ') + VersionString() + QStringLiteral("\r\n") +
                                   company.toUpper(),
                               this);
    platform::setControlId(version, IDC_VERSION);
    auto* copyright = new QLabel(QStringLiteral("Copyright (C) 2026 %1").arg(company), this);
    platform::setControlId(copyright, IDC_COPYRIGHT);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    platform::setControlId(box->button(QDialogButtonBox::Ok), platform::IDOK);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(icon);
    layout->addWidget(version);
    layout->addWidget(copyright);
    layout->addWidget(box);
}
