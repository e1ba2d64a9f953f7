// Speed of the group solver's two per-pile loops: one group force evaluation
// (FVEC: one single-pile analysis per pile) and one cap stiffness evaluation
// (STIFF: twelve single-pile analyses per pile, the central differences of
// the six head displacements), for 10, 100, 1000 and 2500 piles on 1, 2, 4
// and 8 threads.
//
// The model is the benchmark group of examples/make_large_group.py: 14-in
// steel pipe piles, 60 ft long, at 3 diameters in a rectangular grid, heads
// fixed in the cap, soft clay over medium dense sand. The input is
// examples/group-400.inp with its pile arrangement rewritten for the grid
// of the pile count; it is read, converted and echoed as a run does, so
// the pile, section, soil and curve tables are those of a real run. The
// cap displacement is near the solution of the 400-pile example (about
// 0.10 in down and 0.10 in along Y), with small components in the other
// directions so that every head response is exercised.
//
// Results do not depend on the thread count: when a pile count is set up,
// the group force and every pile's row are computed on one and on eight
// threads and compared bit for bit; a difference fails the benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/mphsec.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/soilprf.h"
#include "echo/echo.h"
#include "engine/engine.h"
#include "input/input.h"
#include "solver/group.h"
#include "cpu_time.h"
#include "testutil.h"

namespace {

using namespace korva;
using korva::bench::cpu_counters;
using korva::bench::process_cpu;

constexpr double SPACING_FT = 3.0 * 14.0 / 12.0;

// The most nearly square grid of exactly n piles (rows <= cols).
void grid(int n, int& rows, int& cols) {
  rows = int(std::sqrt(double(n)));
  while (rows > 1 && n % rows != 0) --rows;
  cols = n / rows;
}

// examples/group-400.inp with its pile arrangement replaced by an n-pile grid.
std::string group_input(int n) {
  const std::vector<std::string> lines =
      test::split_lines(test::read_file(std::string(KORVA_EXAMPLES) + "/group-400.inp"));
  int rows = 1, cols = 1;
  grid(n, rows, cols);
  std::string out;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].rfind("PILE ARRANGEMENT", 0) != 0) out += lines[i++] + "\n";
  if (i == lines.size()) return {};
  out += lines[i++] + "\n";
  out += ' ';
  out += std::to_string(n);
  out += '\n';
  const double y0 = -(cols - 1) * SPACING_FT / 2.0, z0 = -(rows - 1) * SPACING_FT / 2.0;
  char rec[96];
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      out += " 2 2 1 0 0 0 0 0 1 1\n 0.0 0.0 1.0 1.0 1.0 1.0 1.0\n";
      std::snprintf(rec, sizeof rec, " 0.0 %.4f %.4f 0.0 90.0 0.0 0.0\n", y0 + c * SPACING_FT,
                    z0 + r * SPACING_FT);
      out += rec;
    }
  while (i < lines.size() && lines[i].rfind("PILE PROPERTIES", 0) != 0) ++i;
  while (i < lines.size()) out += lines[i++] + "\n";
  return out;
}

const CapVector U{{0.10, 0.10, 0.02, 1.0e-6, 2.0e-6, -6.5e-6}};
const CapVector DU{1.0e-3, 1.0e-3, 2.0e-4, 1.0e-7, 1.0e-7, 1.0e-6};

// The group of the pile count asked for last, with its tables and its run
// files; a new pile count releases the tables and builds them anew.
struct LoadedGroup {
  int npile = 0;
  std::unique_ptr<test::TempDir> dir;
  std::string error;

  ~LoadedGroup() { release(); }
  void release() {
    if (npile == 0) return;
    close_all_units();
    int32_t status = 0;
    FREEALL(status);
    renew(MPHSEC);  // the moment-curvature point tables that the echo created
    npile = 0;
    dir.reset();
  }

  bool load(int n) {
    if (npile == n) return error.empty();
    release();
    error.clear();
    dir = std::make_unique<test::TempDir>();
    test::write_names_dat(*dir);
    test::write_file(test::run_file(*dir, 5), group_input(n));
    test::InDirectory here(*dir);
    reset_run_control();
    reset_input_tables();
    reset_envelope_tables();
    renew(SOILPRF);
    reset_whole_curve_controls();
    int32_t status = 0;
    ALLOCALL(status);
    if (status == 0) OPENFILES(status);
    if (status == 0) READIN(status);
    if (status == 0) UNITCV(status);
    if (status == 0) ECHOIN(status);
    npile = n;
    if (status != 0 || RUNCTL.NPILE != n) {
      error = "the " + std::to_string(n) + "-pile group did not load (status " +
              std::to_string(status) + ", " + std::to_string(RUNCTL.NPILE) + " piles)";
      return false;
    }
    copy_case_controls(1);
    CURCTL.ILINSP = 0;
    RUNCTL.IWRN25 = 0;
    RUNCTL.IPRINT = 0;
    return same_on_any_thread_count();
  }

  // The group force and every pile's row on one and on eight threads.
  bool same_on_any_thread_count() {
    std::vector<double> rows[2];
    CapVector F[2];
    const int32_t counts[2] = {1, 8};
    for (int t = 0; t < 2; ++t) {
      CURCTL.CTL.NTHREQ = counts[t];
      int32_t status = 0;
      FVEC(F[t], U, status);
      if (status != 0) {
        error = "FVEC status " + std::to_string(status);
        return false;
      }
      for (int32_t p = 1; p <= npile; ++p)
        for (int i = 1; i <= 6; ++i) rows[t].push_back(PILMAT.PFORCE(p, i, 1));
    }
    if (std::memcmp(F[0].data(), F[1].data(), sizeof F[0]) != 0 ||
        std::memcmp(rows[0].data(), rows[1].data(), rows[0].size() * sizeof(double)) != 0) {
      error = "the group force differs between 1 and 8 threads";
      return false;
    }
    return true;
  }
};

LoadedGroup& group() {
  static LoadedGroup g;
  return g;
}

// Readies the group of the benchmark's pile count (argument 0) with its
// thread request (argument 1); false, the benchmark skipped, when the group
// did not load.
bool start(benchmark::State& state) {
  if (!group().load(int(state.range(0)))) {
    state.SkipWithError(group().error.c_str());
    return false;
  }
  CURCTL.CTL.NTHREQ = int32_t(state.range(1));
  return true;
}

void BM_FVEC(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!start(state)) return;
  CapVector F;
  const double cpu0 = process_cpu();
  for (auto _ : state) {
    int32_t status = 0;
    FVEC(F, U, status);
    benchmark::DoNotOptimize(F);
  }
  cpu_counters(state, cpu0, n);  // cpu_us_per_item: per pile
  state.SetItemsProcessed(state.iterations() * n);  // piles per second
}

void BM_STIFF(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!start(state)) return;
  double K[36];
  const double cpu0 = process_cpu();
  for (auto _ : state) {
    int32_t status = 0;
    STIFF(K, U, DU, 4, 0, status);
    benchmark::DoNotOptimize(K);
  }
  cpu_counters(state, cpu0, n);
  state.SetItemsProcessed(state.iterations() * n);
}

// One Newton iteration of the cap: a group force and a cap stiffness
// evaluation at the same displacement.
void BM_ITERATION(benchmark::State& state) {
  const int n = int(state.range(0));
  if (!start(state)) return;
  CapVector F;
  double K[36];
  const double cpu0 = process_cpu();
  for (auto _ : state) {
    int32_t status = 0;
    FVEC(F, U, status);
    STIFF(K, U, DU, 4, 0, status);
    benchmark::DoNotOptimize(F);
    benchmark::DoNotOptimize(K);
  }
  cpu_counters(state, cpu0, n);
  state.SetItemsProcessed(state.iterations() * n);
}

// Pile counts and thread counts; every case is timed in wall-clock time
// (the work runs on the OpenMP threads, not on the benchmark's thread).
void cases(benchmark::internal::Benchmark* b, std::initializer_list<int> piles) {
  for (int n : piles)
    for (int t : {1, 2, 4, 8}) b->Args({n, t});
  b->ArgNames({"piles", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FVEC)->Apply([](benchmark::internal::Benchmark* b) {
  cases(b, {10, 100, 1000, 2500});
  b->MinTime(0.2);
});
// A stiffness evaluation costs twelve force evaluations: the large groups
// are timed over one evaluation each, so that the whole program runs in a
// few minutes.
BENCHMARK(BM_STIFF)->Apply([](benchmark::internal::Benchmark* b) {
  cases(b, {10, 100});
  b->MinTime(0.2);
});
BENCHMARK(BM_STIFF)->Apply([](benchmark::internal::Benchmark* b) {
  cases(b, {1000, 2500});
  b->Iterations(1);
});

BENCHMARK(BM_ITERATION)->Apply([](benchmark::internal::Benchmark* b) {
  for (int t : {1, 8}) b->Args({2500, t});
  b->ArgNames({"piles", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
});

}  // namespace
