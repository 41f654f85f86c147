// The layout of a message (the message window's font, line width and 22 lines) and of an info
// window (capped at a 1024 x 768 screen), and the unbounded wrap of every line of a message,
// for texts of 1 kB, 100 kB and 1 MB of words. The time should grow with the text's length:
// the capped layouts barely grow at all, the unbounded wrap about a hundredfold per step.
#include "core/KvrInf.h"
#include "core/NoticeLayout.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace kvr;

QString Words(qsizetype n) {
    QString t;
    t.reserve(n + 40);
    while (t.size() < n) t += QStringLiteral("Ergebnis Wettbewerb, Höhe: ");
    t.truncate(n);
    return t;
}

class MessageFont : public ui::Form {
public:
    MessageFont() { SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 12, true}); }
};

void BM_MessageLayout(benchmark::State& state) {
    MessageFont font;
    const QString text = Words(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(NoticeWrapAtMost(font, text, 6000, false, NoticeMaxLines));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_WrapEveryLine(benchmark::State& state) {
    MessageFont font;
    const QString text = Words(state.range(0));
    size_t lines = 0;
    for (auto _ : state) lines = NoticeWrap(font, text, 6000, false).lines.size();
    state.counters["lines"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_InfoLayout(benchmark::State& state) {
    ui::Form font;
    font.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75});
    const QString text = Words(state.range(0));
    const auto plain = [&](const QString& s) { return font.TextWidth(s); };
    for (auto _ : state)
        benchmark::DoNotOptimize(KvrInfLayText(QStringLiteral("Title"), text, plain, plain,
                                               15360, 11520));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_MessageLayout)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoLayout)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapEveryLine)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    ui::Host::Get().SetScreenSize(1024, 768);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
