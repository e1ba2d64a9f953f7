/*
 * Scales values between input, internal and printed units, reading RUNCTL at each call, so IUNITS
 * and IKIPS must be set before the first conversion.
 */
#include "common/unitconv.h"

#include <cmath>

#include "common/runctl.h"

namespace korva {

UNITLB_T UNITLB;
COLHDR_T COLHDR;

bool si() { return RUNCTL.IUNITS == 2; }

namespace {
// IKIPS counts only when IUNITS is 1; otherwise UNITKI and UNITIK return x unchanged.
bool kips() { return RUNCTL.IUNITS == 1 && RUNCTL.IKIPS == 1; }
}  // namespace

double CNVF1(double x) { return si() ? x : x * 12.0; }
// Two divisions by 12 can round differently from one by 144; 288 gives 2.
double CNVF2(double x) { return si() ? x : x / 12.0 / 12.0; }
double CNVF3(double x) { return si() ? x : x / 12.0 / 12.0 / 12.0; }
double CNVM3(double x) { return si() ? x / 1000.0 : x; }
double CNVM6(double x) { return si() ? x / 1000.0 / 1000.0 : x; }
double CNVM12(double x) { return si() ? x / 1000.0 / 1000.0 / 1000.0 / 1000.0 : x; }

double UNITFT(double x) { return si() ? x : x / 12.0; }
double UNITF2(double x) { return si() ? x : x * 12.0 * 12.0; }
double UNITF3(double x) { return si() ? x : x * 12.0 * 12.0 * 12.0; }
double UNITM3(double x) { return si() ? x * 1000.0 : x; }
double UNITM6(double x) { return si() ? x * 1000.0 * 1000.0 : x; }
double UNITM12(double x) { return si() ? x * 1000.0 * 1000.0 * 1000.0 * 1000.0 : x; }
double UNITKI(double x) { return kips() ? x / 1000.0 : x; }
double UNITIK(double x) { return kips() ? x * 1000.0 : x; }

int32_t TORONLY(const double v[6]) {
  constexpr double small = 1.0e-14;
  for (int k = 0; k < 6; ++k) {
    if (k != 3 && std::fabs(v[k]) > small) return 0;
  }
  // An all-zero vector gives 0; a torque of -5 alone gives 1, as the sign is dropped.
  return std::fabs(v[3]) > small ? 1 : 0;
}

}  // namespace korva
