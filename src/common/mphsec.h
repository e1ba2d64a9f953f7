// The moment-curvature tables of the analysis: the user sets of the input
// first (sets 1 .. NMPSET), then the sets generated from the nonlinear cross
// sections, one per bending axis of the analysis, numbered on in
// cross-section order as the section table numbers them (MCSETZ, MCSETY).
//
// Per set ms: its curves, one per axial-load level in ascending order of
// the load; per curve its points (moment, curvature). A set flagged
// elastic-perfectly-plastic (MPEPP 1) also holds per curve its yield table
// MPEM, MPEPH: 3 points (origin, yield point, last point), or 5 for
// non-symmetric sections (negative end, negative yield point, origin,
// positive yield point, positive end).
//
// Built once per run by the input echo (build_moment_curvature_tables) and
// afterwards only read, also from the parallel loops over the piles. The
// point tables are large: they are created by create() (the echo renews the
// family and creates them) and read as zero until written.
#pragma once

#include <cstdint>

#include "common/inputtables.h"
#include "common/table.h"

namespace korva {

inline constexpr int MXEPPT = 5;  // points of a yield table

struct MPHSEC_T {
  int32_t NMPSET = 0;                              // user sets
  FixedTable<int32_t, MXMPHI> MPNC;                // curves of the set
  FixedTable<int32_t, MXMPHI> MPEPP;               // 1: elastic-perfectly-plastic
  FixedTable<double, MXMPHI, MXMCRV> MPLOAD;       // axial load of the curve
  FixedTable<int32_t, MXMPHI, MXMCRV> MPNPT;       // points of the curve
  Table<double, MXMPHI, MXMCRV, MXMPTS> MPM;       // moment of a point
  Table<double, MXMPHI, MXMCRV, MXMPTS> MPPHI;     // curvature of a point
  FixedTable<int32_t, MXMPHI, MXMCRV> MPENPT;      // points of the yield table
  FixedTable<double, MXMPHI, MXMCRV, MXEPPT> MPEM;   // yield table: moment
  FixedTable<double, MXMPHI, MXMCRV, MXEPPT> MPEPH;  // yield table: curvature
  // The first set whose curves (and yield tables) are those of set ms, ms
  // itself where no set before it has them; 0 for a set not built. Two
  // sets of one number here bend alike.
  FixedTable<int32_t, MXMPHI> MPSAME;

  // Creates the point tables. Returns 0 or an allocation status.
  int32_t create() {
    const int32_t status = MPM.create();
    return status != 0 ? status : MPPHI.create();
  }
};
extern MPHSEC_T MPHSEC;

}  // namespace korva
