// Speed of one nonlinear lateral pile analysis: a fixed-head 24-inch pile in
// static soft clay, 100 and 200 increments, iterated on its p-y springs to a
// tight tolerance. The group solvers call this for every pile in every
// iteration of the cap, so it is the engine's hot loop.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/envtables.h"
#include "common/inputtables.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/runtables.h"
#include "common/sectab.h"
#include "common/soilprf.h"
#include "engine/engine.h"
#include "pile/llp.h"
#include "soil/py_fixture.h"

#include "cpu_time.h"

namespace {

using namespace korva;

void BM_LLP_soft_clay(benchmark::State& state) {
  const int inc = int(state.range(0));
  reset_run_control();
  reset_input_tables();
  int32_t created = 0;
  ALLOCALL(created);
  renew(SECTAB);
  renew(SOILPRF);
  renew(CURCTL);
  reset_whole_curve_controls();
  RUNCTL.IUNITS = 1;
  RUNCTL.IANTYP = 3;
  CURCTL.CTL.ISTATC = 1;
  CURCTL.CTL.MAXITP = 100;
  CURCTL.CTL.TOLPIL = 1.0e-9;

  // The pile: 480 in long, 24 in across, EI 1e10 lb-in^2, both directions fixed.
  test::PileLayout layout;
  layout.inc = inc;
  layout.h = 480.0 / inc;
  test::SoilLayer clay = test::uniform_layer(1, 0.0, 1000.0, 0.02, 3.0, 0.0);
  clay.e50[0] = clay.e50[1] = 0.01;
  test::set_profile({clay});
  test::place_pile(layout);
  for (int e = 1; e <= 2; ++e) {
    SECTAB.SEIZ(1, 1, e) = SECTAB.SEIY(1, 1, e) = 1.0e10;
    SECTAB.SAREA(1, 1, e) = SECTAB.SIZ(1, 1, e) = SECTAB.SIY(1, 1, e) = 1.0;
  }
  PILTAB.IHCON(1) = 2;
  PILTAB.IHCONY(1) = 2;

  auto ws = std::make_unique<LlpWorkspace>();
  const PileHeadVector u{{0.0, 0.8, 0.0, 0.0, 0.0, 0.0}};
  double RT[36] = {};
  for (int i = 0; i < 6; ++i) RT[i * 7] = 1.0;
  double AXU[MXNODE] = {}, AXN[MXNODE] = {};
  double V1 = 0, V2 = 0, M1 = 0, M2 = 0;
  const double cpu0 = bench::process_cpu();
  for (auto _ : state) {
    int32_t status = 0, ipiler = 0;
    LlpWarning noclose;
    SoilWarnings warn;
    LlpHeadForces head;
    LLP({1, 0.8, 0.0, 0.0, 0.0, 0.0, 0.0, &u, RT, AXU, AXN}, head, status,
        *ws, ipiler, noclose, warn);
    V1 = head.V1;
    V2 = head.V2;
    M1 = head.M1;
    M2 = head.M2;
    benchmark::DoNotOptimize(V1);
    benchmark::DoNotOptimize(V2);
    benchmark::DoNotOptimize(M1);
    benchmark::DoNotOptimize(M2);
  }
  bench::cpu_counters(state, cpu0);  // cpu_ms: per analysis
  int32_t released = 0;
  FREEALL(released);
}
BENCHMARK(BM_LLP_soft_clay)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
