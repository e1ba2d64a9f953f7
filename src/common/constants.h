// Small constants and factors of the whole analysis.
#pragma once

#include <cstdint>
#include <string>

namespace korva {

struct MODCOM_T {
  std::string ENDMRK = "END ";
  double EPS5 = 1.0e-5;
  double EPSDEP = 1.0e-6;   // depth tolerance of the soil lookups and criteria
  double DEFMIN = 1.0e-14;  // deflections below it are not evaluated on a p-y curve
  double EPS14 = 1.0e-14;   // the solvers' last-step and partial-solution tolerance
  double GRFAC1 = 1.0;      // reduction factors of the group (options 3 and 4)
  double GRFAC2 = 1.0;
  double PI = 0.0;
  double CAPDEF = 0.0;      // resultant lateral cap displacement, set before the piles are evaluated
  int32_t NEXPTZ = 0;       // points per exported axial and torsional curve
};
extern MODCOM_T MODCOM;

}  // namespace korva
