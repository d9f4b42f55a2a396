// The every-figure template drawn as a page image and as a PDF page, through
// the library as the report host drives it. The pages are kept in the build
// folder (every_figure/) for a person to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/folvane_globals.h"
#include "engine/file_dir_object.h"
#include "engine/i_file_dir.h"
#include "platform/fs/file_mapping.h"
#include "tests/Folvane/every_figure_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

using namespace folvane;

const QString kTemplate = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/every_figure.rptf");

QString OutFolder() {
    const QString dir = QStringLiteral(VANTORIX_BINARY_DIR "/every_figure");
    QDir().mkpath(dir);
    return dir;
}

TEST(EveryFigureTemplate, FileIsWhatTheSourceWrites) {
    ReportLibraryApp app;
    app.InitInstance();
    const std::string text = TemplateText(ftest::MakeEveryFigureTemplate());
    QFile file(kTemplate);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << kTemplate.toStdString();
    const QByteArray stored = file.readAll();
    if (stored.toStdString() != text) {
        QFile out(OutFolder() + "/every_figure.rptf");
        if (out.open(QIODevice::WriteOnly)) out.write(text.data(), static_cast<qint64>(text.size()));
        FAIL() << "every_figure.rptf differs from its source; the source writes " << out.fileName().toStdString();
    }
}

// The night's airflow as the case's filtered channel file, mapped as the case files map it.
platform::MappingHandle FlowMapping(const vtest::TempDir& dir, int samples) {
    fixtures::NightPlan plan;
    plan.model = "QEL320";
    plan.hours = 0.05;
    plan.seed = 7;
    const fixtures::Night night = fixtures::Generate(plan);
    const fixtures::Channel* flow = night.Find(fixtures::SignalKind::Flow);
    QFile f(dir.file("Flow.flt"));
    if (flow == nullptr || !f.open(QIODevice::WriteOnly)) return nullptr;
    for (int i = 0; i < samples && i < static_cast<int>(flow->digital.size()); ++i) {
        const std::int16_t v = flow->digital[static_cast<size_t>(i)];
        const char le[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        f.write(le, 2);
    }
    f.close();
    return platform::CreateFileMapping(dir.file("Flow.flt"), platform::kOpenReadWrite, platform::PAGE_READWRITE, 0);
}

class EveryFigurePage : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.InitInstance();
        if (auto* dir = dynamic_cast<engine::FileDirObject*>(g_pFileDirObject))
            dir->SetBaseFolder(QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane"));
        m_library.SetTemplatePath(kTemplate);
        PageFilter filter;
        m_library.SetPageFilter(&filter);
        m_library.LoadTemplate();
        ASSERT_TRUE(m_library.LastError().isEmpty()) << m_library.LastError().toStdString();
        PageInfoRecord setup;
        m_library.GetPageInfo(&setup);
        setup.Mask = 0xFF;
        m_library.SetPageInfo(&setup);
        ViewParams view;
        view.UpdateFlags = kViewMode | kViewOrigin | kViewReplace | kViewScreenGeometry;
        view.MeasureUnit = 1;
        view.PixelsPerMmH = view.PixelsPerMm = kScreenPixelsPerMm;
        view.Zoom = 1.0;
        m_library.SetViewParams(&view);
        m_library.UpdateView();
    }
    void TearDown() override { m_app.ExitInstance(); }

    // Hands the wave its samples and the union its member figures, as the
    // filling library does through the property operations.
    void HandOver(const platform::MappingHandle& mapping) {
        CtrlRef ref;
        ref.group = ftest::EveryFigurePage();
        ref.id = ftest::EveryFigureWaveChart();
        AutoWaveFigure wave;
        wave.Data.Mask = 0x02;
        wave.Data.Base.CtrlID.GUID = ftest::EveryFigureWaveGuid();
        wave.Data.Source.Mapping = mapping;
        wave.Data.Source.FirstSample = 0;
        wave.Data.Source.EndSample = 1 << 20;  // past the end: clamped to the file
        EXPECT_EQ(m_library.SetDrawAutoWave(&ref, &wave), 0);

        const folvane::TemplateDocument doc = ftest::MakeEveryFigureTemplate();
        FieldBase source;
        doc.Pages[0]->Controls[10]->GetBase(&source);
        // The template keeps a union figure as an empty item; a whole one is added.
        const UnionComplexFigure uni = source.LevelB.DrawUnionComplex.at(0);
        ref.id = source.Header.ID;
        EXPECT_EQ(m_library.AddDrawUnionComplex(&ref, &uni), 0);
    }

    ReportLibraryApp m_app;
    ReportLibrary m_library;
};

// Dark or coloured pixels inside a chart cell (page pixels at 96 dpi), away from its frame and caption.
int Inked(const QImage& page, int cell, double scale) {
    const double x0 = (12 + 64.0 * (cell % 3) + 2) * scale, y0 = (18 + 54.0 * (cell / 3) + 6) * scale;
    int inked = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + 40 * scale); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + 56 * scale); ++x) {
            const QColor c = page.pixelColor(x, y);
            inked += c.lightness() < 235 ? 1 : 0;
        }
    return inked;
}

TEST_F(EveryFigurePage, EveryKindDrawsOnThePageImageAndInThePdf) {
    vtest::TempDir dir;
    const platform::MappingHandle mapping = FlowMapping(dir, 3000);
    ASSERT_TRUE(mapping);
    HandOver(mapping);

    PageImageRequest request;
    request.PageIndex = 0;
    request.Format = kImagePng;
    request.Path = OutFolder() + "/page1.png";
    ASSERT_EQ(m_library.SavePageImage(&request), 0);
    const QImage png(request.Path);
    ASSERT_FALSE(png.isNull());
    const double scale = png.width() / 210.0;
    for (int cell = 0; cell < 15; ++cell) EXPECT_GT(Inked(png, cell, scale), 40) << "PNG cell " << cell;

    const QString pdf = OutFolder() + "/every_figure.pdf";
    ASSERT_EQ(m_library.ExportPdf(pdf), 0) << m_library.LastError().toStdString();
    QProcess raster;
    raster.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, OutFolder() + "/pdf_page1"});
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage pdfPage(OutFolder() + "/pdf_page1.png");
    ASSERT_FALSE(pdfPage.isNull());
    const double pdfScale = pdfPage.width() / 210.0;
    for (int cell = 0; cell < 15; ++cell) {
        const int inked = Inked(pdfPage, cell, pdfScale);
        if (cell == 10) EXPECT_LT(inked, 40) << "union regions are left out of PDF files";
        else EXPECT_GT(inked, 40) << "PDF cell " << cell;
    }
}

}  // namespace
