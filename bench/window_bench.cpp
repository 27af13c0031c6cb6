// What the window library costs on the emulated PC: status-port reads and emulated time (the
// pace the original hardware had) per operation, and the real CPU time behind each frame.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "pc/emulated_pc.h"
#include "support/virtual_file_system.h"
#include "window/window.h"

namespace {

class CountingDisplay final : public pc::Display {
 public:
  void Present(const pc::ScreenFrame&) override { ++frames; }
  int64_t frames = 0;
};

class NoKeys final : public pc::KeySource {
 public:
  void PollKeys(pc::KeyboardBuffer&) override {}
  void WaitForKeys(pc::KeyboardBuffer& buffer) override { buffer.Push(pc::KeyWord(57, ' ')); }
};

class NoCommands final : public pc::CommandRunner {
 public:
  void RunCommand(std::string_view, pc::CommandOutput&) override {}
  void RunInteractive() override {}
};

// A whole emulated PC on the virtual clock, so that pacing sleeps cost no real time.
struct Bench {
  pc::InstantClock clock;
  CountingDisplay display;
  NoKeys keys;
  testing_support::VirtualFileSystem files;
  NoCommands commands;
  pc::SilentNarrator narrator;
  pc::EmulatedPc pc{clock, display, keys, files, commands, narrator};
  console::Console console{pc};
  window::WindowStack windows{pc.video, console};
};

void ReportCosts(benchmark::State& state, const Bench& bench, uint64_t reads_before,
                 int64_t nanos_before, int64_t frames_before) {
  const auto iterations = static_cast<double>(state.iterations());
  const double frames = static_cast<double>(bench.display.frames - frames_before);
  state.counters["port_reads"] =
      static_cast<double>(bench.pc.video.PortReads() - reads_before) / iterations;
  state.counters["emulated_ms"] =
      static_cast<double>(bench.pc.video.EmulatedNanos() - nanos_before) / 1e6 / iterations;
  state.counters["frames"] = frames / iterations;
  // Inverted rate: seconds of real CPU time per frame handed to the display.
  state.counters["cpu_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Body>
void Measure(benchmark::State& state, Body body) {
  Bench bench;
  console::PaintBackground(bench.console);
  const uint64_t reads = bench.pc.video.PortReads();
  const int64_t nanos = bench.pc.video.EmulatedNanos();
  const int64_t frames = bench.display.frames;
  for (auto _ : state) body(bench);
  ReportCosts(state, bench, reads, nanos, frames);
}

// The deepest stack the program builds: four work windows, grown and closed again.
void BM_OpenAndCloseFourWorkWindows(benchmark::State& state) {
  Measure(state, [](Bench& b) {
    for (int16_t i = 0; i < 4; ++i) {
      b.windows.OpenWindow(static_cast<int16_t>(3 + i), static_cast<int16_t>(5 + i), 13, 70,
                           {window::ColorAttr(15, 3), window::FrameKind::kSingleAcrossDoubleDown,
                            window::ShadowSide::kLeft, window::WindowGrowth::kFromCentre});
    }
    for (int i = 0; i < 4; ++i) b.windows.CloseWindow();
  });
}
BENCHMARK(BM_OpenAndCloseFourWorkWindows)->Unit(benchmark::kMillisecond);

void BM_OpenAndCloseHelpSizedWindow(benchmark::State& state) {
  const auto explode = static_cast<int16_t>(state.range(0));
  Measure(state, [explode](Bench& b) {
    b.windows.OpenWindow(2, 4, 18, 74,
                         {window::ColorAttr(15, 3), window::FrameKind::kSingleAcrossDoubleDown,
                          window::ShadowSide::kLeft, static_cast<window::WindowGrowth>(explode)});
    b.windows.CloseWindow();
  });
}
BENCHMARK(BM_OpenAndCloseHelpSizedWindow)
    ->ArgName("explode")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_FillWholeScreen(benchmark::State& state) {
  Measure(state, [](Bench& b) { window::QFILL(b.pc.video, 1, 1, 25, 80, ' ', 0x3F); });
}
BENCHMARK(BM_FillWholeScreen)->Unit(benchmark::kMillisecond);

void BM_PrintOneLine(benchmark::State& state) {
  Measure(state,
          [](Bench& b) { window::QPRINT(b.pc.video, 5, 10, "Hit any key to continue...", 0x3F); });
}
BENCHMARK(BM_PrintOneLine)->Unit(benchmark::kMicrosecond);

}  // namespace
