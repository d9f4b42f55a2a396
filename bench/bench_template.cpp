// A report template holding one grid of N horizontal lines, read by the
// report library, laid out for the screen and its page drawn as the
// `template png` command does. The grid's lines were read with a look-up per
// line over all of them (21 s at 50,000); now they are read in one pass and
// a grid past what a page holds (2047 lines, one every 0.2 mm down an A3
// page) is refused before parsing. "per_line" is the time per line: flat
// (or falling, as the fixed cost spreads) when the work grows linearly;
// "refused" is 1 where the template was refused.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <string>

#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/view_params.h"
#include "Folvane/testing/first_page_view.h"

namespace {

// One page, one grid of `lines` rows over two columns, a cell per row.
std::string GridTemplate(int lines) {
    std::string t = R"(<?xml version="1.0" encoding="utf-8"?><Report PageCount="1"><PageInfo PaperType="9" PaperDirect="0"/>)"
                    R"(<Page Count="1"><Ctrl FdCount=")" +
                    std::to_string(lines - 1) + R"("><FieldBase><ID ID="1" CtrlType="2"/></FieldBase><HLine Count=")" +
                    std::to_string(lines) + "\"";
    for (int i = 0; i < lines; ++i) t += " Line" + std::to_string(i) + "=\"" + std::to_string(10.0 + i * 0.1) + "\"";
    t += R"(/><VLine Count="3" Line0="10" Line1="60" Line2="110"/>)";
    for (int i = 0; i + 1 < lines; ++i)
        t += R"(<Field><FieldBase><ID CtrlType="3"/></FieldBase><FieldRc><RcIdx RcL="0" RcT=")" + std::to_string(i) +
             R"(" RcWidth="2" RcHeight="1"/></FieldRc></Field>)";
    return t + "</Ctrl></Page></Report>";
}

void BM_GridTemplate(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.rptf"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromStdString(GridTemplate(lines)));
    }
    folvane::ReportLibraryApp app;
    app.InitInstance();
    bool refused = false;
    for (auto _ : state) {
        auto* library = new folvane::ReportLibrary;
        refused = !folvane::testing::ShowFirstPage(library, path, folvane::kScreenPixelsPerMm, folvane::kImagePng,
                                                   dir.filePath(QStringLiteral("page.png")));
        library->ObjectRelease();
    }
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    app.ExitInstance();
}

}  // namespace

BENCHMARK(BM_GridTemplate)->Arg(256)->Arg(512)->Arg(1024)->Arg(2047)->Arg(12500)->Arg(50000)->ArgName("lines")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
