#pragma once

// What the print window's tests share: a staged program folder with its
// settings set (for the temporary folder), the model word of the test, and a
// small print view that draws known pages.

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <functional>

#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_record.h"
#include "print/print_view.h"
#include "results/report_header.h"
#include "tests/support/staged_home.h"

namespace printui {

struct ProjectWord {
    explicit ProjectWord(const QString& word) : old(g_strProject) { g_strProject = word; }
    ~ProjectWord() { g_strProject = old; }
    QString old;
};

class PrintHome : public vtest::StagedHome {
public:
    explicit PrintHome(const QString& language = QStringLiteral("English"), const QString& project = QStringLiteral("TX41"))
        : vtest::StagedHome(language), m_project(project) {
        // A temporary folder of its own: tests running side by side must not
        // delete one another's trend pictures.
        m_hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        m_oldTmp = qgetenv("TMPDIR");
        QDir().mkpath(file(QStringLiteral("tmp")));
        qputenv("TMPDIR", file(QStringLiteral("tmp")).toUtf8());
        SetupSettingsSet(file(QStringLiteral("config/sysconfig.xml")));
        m_oldCaseFolder = g_strCaseFolder;
        QDir().mkpath(file(QStringLiteral("Case/7/res")));
        g_strCaseFolder = file(QStringLiteral("Case/7/"));
        CCaseRecord r;
        r.m_nOrderID = 7;
        r.m_strName = QStringLiteral("Ada Case");
        r.m_strDiagnosePhysician = QStringLiteral("Dr. Case");
        SetPatientInfo(r);
        ResetReportHeader();
    }
    ~PrintHome() {
        ResetReportHeader();
        ResetPatientInfo();
        g_strCaseFolder = m_oldCaseFolder;
        DeleteSettingsSet();
        if (m_hadTmp)
            qputenv("TMPDIR", m_oldTmp);
        else
            qunsetenv("TMPDIR");
    }
    QString TempFile(const char* name) const { return QDir(g_pSettingsSet->m_strTempFolder).filePath(QLatin1String(name)); }
    // The two trend pictures the TX41 report leaves in the temporary folder.
    void WriteTrendPictures() const {
        for (const char* n : {"breath.bmp", "spo2.bmp"}) {
            QFile f(TempFile(n));
            f.open(QIODevice::WriteOnly);
            f.write("BM");
        }
    }
    bool HasTrendPictures() const { return QFile::exists(TempFile("breath.bmp")) || QFile::exists(TempFile("spo2.bmp")); }

private:
    ProjectWord m_project;
    QString m_oldCaseFolder;
    bool m_hadTmp = false;
    QByteArray m_oldTmp;
};

// Draws "Page n" and a frame on each page; counts its jobs and pages and
// notes whether the trend pictures were there while it printed.
class KnownPagesView : public CPrintView {
public:
    explicit KnownPagesView(int lastPage = 0) : m_nLastPage(lastPage) {}
    void OnBeginPrinting(platform::CDC* dc, CPrintInfo* info) override {
        CPrintView::OnBeginPrinting(dc, info);
        if (m_nLastPage) info->SetMaxPage(m_nLastPage);
        ++jobs;
        if (!info->m_bPreview) ++printJobs;
    }
    void OnPrint(platform::CDC* dc, CPrintInfo* info) override {
        QPainter* p = dc->Painter();
        const QRect page(info->m_rectDraw.left, info->m_rectDraw.top, info->m_rectDraw.right - info->m_rectDraw.left,
                         info->m_rectDraw.bottom - info->m_rectDraw.top);
        p->save();
        p->setPen(QPen(Qt::darkBlue, qMax(1, page.width() / 200)));
        p->drawRect(page.adjusted(page.width() / 20, page.height() / 20, -page.width() / 20, -page.height() / 20));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(qMax(8, page.height() / 12));
        p->setFont(f);
        p->drawText(page, Qt::AlignCenter, QStringLiteral("Page %1 (%2)").arg(info->m_nCurPage).arg(title));
        p->restore();
        if (picturesAtPrint && !info->m_bPreview) picturesSeenWhilePrinting = picturesAtPrint();
        ++pages;
    }
    QString title = QStringLiteral("report");
    int jobs = 0, printJobs = 0, pages = 0;
    std::function<bool()> picturesAtPrint;
    bool picturesSeenWhilePrinting = false;

private:
    int m_nLastPage;
};

// The pages of a PDF file.
inline int PdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

}  // namespace printui
