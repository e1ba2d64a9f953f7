// Nothing allocates inside the per-pile loops of the group force and the cap
// stiffness once their per-thread work is made: a second evaluation, after a
// warm-up at the same thread count, makes no call of operator new.
//
// The count comes from the global allocation functions replaced in this
// file. They only add to a counter while a test has switched counting on,
// and otherwise hand the request to malloc and free, so the rest of the test
// program, and the address sanitizer of the checked build (which sees the
// malloc and free behind every new and delete of the program), work as
// before. Every form that pairs with a replaced delete is replaced with it,
// so that no allocation made here is ever released by another allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "common/envtables.h"
#include "common/fileunits.h"
#include "common/inputtables.h"
#include "common/mphsec.h"
#include "common/pywhole.h"
#include "common/runctl.h"
#include "common/soilprf.h"
#include "common/unitnumbers.h"
#include "echo/echo.h"
#include "engine/engine.h"
#include "input/input.h"
#include "solver/group.h"
#include "testutil.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size) {
  void* p = allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace korva {
namespace {

// Counts the calls of operator new, on every thread, for the life of the
// object.
class AllocationCount {
 public:
  AllocationCount() {
    allocations.store(0);
    counting.store(true);
  }
  ~AllocationCount() { counting.store(false); }
  long stop() {
    counting.store(false);
    return allocations.load();
  }
};

// The 2 x 2 group example read, converted and echoed as a run does; the
// tables and the run's files stay until the end of the test.
class NoAllocation : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string input = test::read_file(std::string(KORVA_TEST_DATA) +
                                              "/../../examples/group-2x2-clay-over-sand.inp");
    ASSERT_FALSE(input.empty());
    test::write_names_dat(dir_);
    test::write_file(test::run_file(dir_, 5), input);
    test::InDirectory here(dir_);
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
    ASSERT_EQ(status, 0);
    ASSERT_EQ(RUNCTL.NPILE, 4);
    copy_case_controls(1);
    CURCTL.ILINSP = 0;
    RUNCTL.IWRN25 = 0;
    RUNCTL.IPRINT = 0;
    RUNCTL.IPILER = 0;
  }
  void TearDown() override {
    close_all_units();
    int32_t status = 0;
    FREEALL(status);
    renew(MPHSEC);
    CURCTL.CTL.NTHREQ = 0;
  }

  // Bytes written so far on the results and runtime files, where the piles'
  // warnings go.
  std::uintmax_t reported() {
    flush_unit(unit::RESULTS);
    flush_unit(unit::RUNTIME);
    std::error_code ec;
    return std::filesystem::file_size(test::run_file(dir_, 7), ec) +
           std::filesystem::file_size(test::run_file(dir_, 10), ec);
  }

  test::TempDir dir_;
};

// A cap displacement of the size the example's loads give (0.1 in down,
// 0.05 in along Y, small rotations), and the last Newton step.
const CapVector U{{0.1, 0.05, 0.01, 1.0e-5, 2.0e-5, -3.0e-5}};
const CapVector DU{1.0e-3, 1.0e-3, 1.0e-4, 1.0e-6, 1.0e-6, 1.0e-6};

TEST_F(NoAllocation, SecondForceAndStiffnessEvaluationsAllocateNothing) {
  for (int32_t threads : {1, 2, 4}) {
    CURCTL.CTL.NTHREQ = threads;
    CapVector F;
    double K[36];
    int32_t status = 0;
    FVEC(F, U, status);  // warm-up: the work of this thread count
    STIFF(K, U, DU, 4, 0, status);
    ASSERT_EQ(status, 0) << threads << " threads";
    const std::uintmax_t before = reported();

    long made = 0;
    {
      AllocationCount count;
      FVEC(F, U, status);
      STIFF(K, U, DU, 4, 0, status);
      STIFF(K, U, DU, 1, 1, status);
      made = count.stop();
    }
    EXPECT_EQ(made, 0) << threads << " threads";
    // The evaluations were of sound piles, which report nothing.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RUNCTL.IPILER, 0);
    EXPECT_EQ(reported(), before) << threads << " threads";
    // The group of four carries a downward force and a lateral one.
    EXPECT_LT(F[0], 0.0);
    EXPECT_LT(F[1], 0.0);
    EXPECT_LT(K[0], 0.0);
  }
}

void* volatile sink = nullptr;  // keeps the allocations below from being elided

// The counter itself: a vector's storage is one call, a second vector of
// the same size another.
TEST_F(NoAllocation, CounterSeesEveryNew) {
  long made = 0;
  {
    AllocationCount count;
    auto* a = new std::vector<double>(100);
    sink = a;
    auto* b = new double[10];
    sink = b;
    delete a;
    delete[] b;
    made = count.stop();
  }
  EXPECT_EQ(made, 3);
}

}  // namespace
}  // namespace korva
