// Placeholder bodies until the group force and stiffness are built.
#include "solver/group.h"

namespace korva {

void FVEC(double F[6], const double[6], int32_t&) {
  for (int i = 0; i < 6; ++i) F[i] = 0.0;
}
void STIFF(double K[36], const double[6], const double[6], int32_t, int32_t, int32_t&) {
  for (int i = 0; i < 36; ++i) K[i] = 0.0;
}
void PSTIFF(int32_t, double Kh[36], const double[6], const double[6], int32_t, int32_t,
            int32_t&) {
  for (int i = 0; i < 36; ++i) Kh[i] = 0.0;
}
void RFJAC(double K[36], const double[6], const double[6], const double[6], int32_t, int32_t,
           int32_t, int32_t&) {
  for (int i = 0; i < 36; ++i) K[i] = 0.0;
}

}  // namespace korva
