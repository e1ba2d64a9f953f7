// Speed of the report fields: the results writers of a large run format about
// 10^8 fields, so one field must cost tens of nanoseconds, not microseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/fieldwriters.h"
#include "common/fileunits.h"
#include "common/format.h"

namespace {

// Values of the magnitudes a results table holds.
double value_at(int64_t i) {
  static constexpr double base[] = {0.0012345, -3.75, 123.456, 98765.4321, -1.0e-7, 2.5e6, 0.5};
  return base[i % 7] * (1.0 + double(i % 13) * 1.0e-3);
}

void BM_G16_8_formatter(benchmark::State& state) {
  const korva::Format g("(1P,G16.8)");
  std::string out;
  bool open = false;
  int64_t i = 0;
  for (auto _ : state) {
    out.clear();
    korva::FmtItem it{korva::FmtItem::Kind::real, 0, value_at(i++), {}};
    korva::format_items(out, g, std::span<const korva::FmtItem>(&it, 1), open);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_G16_8_formatter);

void BM_G16_8_field(benchmark::State& state) {
  std::string out;
  int64_t i = 0;
  for (auto _ : state) {
    out.clear();
    korva::put_general(out, value_at(i++), 16, 8, -1, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_G16_8_field);

void BM_snprintf_E16_8(benchmark::State& state) {
  char buf[64];
  int64_t i = 0;
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%16.8E", value_at(i++));
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_snprintf_E16_8);

}  // namespace

namespace {

// The report-field writer of the results tables, on an open report file.
void BM_OUTREAL(benchmark::State& state) {
  const std::string path = "/tmp/korva-bench-outreal.txt";
  korva::open_unit(90, path);
  int64_t i = 0;
  for (auto _ : state) {
    korva::OUTREAL(90, 12, 4, value_at(i++));
    if (i % 10 == 0) korva::OUTEOL(90);
  }
  korva::close_unit(90);
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OUTREAL);

}  // namespace
