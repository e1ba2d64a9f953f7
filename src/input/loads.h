// Loads of the current analysis: the equivalent load at the cap origin, the
// prescribed cap conditions, and the distributed loads and soil movements
// placed on the pile nodes.
//
// Load vectors hold six components in the order of the pile-group axes:
// forces along X (vertical), Y, Z, then moments about X, Y, Z. A 2D analysis
// uses components 1, 2 and 6. Arrays are indexed from 0 in C++ (component 1
// is v[0]).
#pragma once

#include <cstdint>

#include "common/vectors.h"

namespace korva {

// ---- equivalent load at the origin ----
// The load of a case at the origin: the concentrated loads of the input
// (read in their record order) turned into a cap vector and summed with
// their moments about the origin, times the scale factor.
void EQLOADC(int32_t icase, CapVector& eq);
// The same load with its moments about the point `at` (x, y, z), each
// load's offset from that point taken from its own point of application.
void EQLOADC(int32_t icase, CapVector& eq, const double at[3]);
// The equivalent loads of every load case into LCASE.LCEQL, once the input is
// in internal units.
void equivalent_case_loads();
// The load of a combination: its member cases' loads times their factors.
void EQLOADM(int32_t icomb, CapVector& eq);
// The same load with its moments about the point `at`, from its member
// cases' loads about that point.
void EQLOADM(int32_t icomb, CapVector& eq, const double at[3]);
// The prescribed cap values of a case: the load at the origin eq, the
// prescribed forces frc (not moved; for a two-dimensional model the plane
// triple in the first three places), the prescribed displacements disp,
// their point loc (x, y, z) and the flags iflg, in cap-vector order.
void CAPBC(int32_t icase, CapVector& eq, CapVector& frc, CapVector& disp, double loc[6],
           int32_t iflg[6]);
void CAPBC3(int32_t icase, CapVector& eq, CapVector& frc, CapVector& disp, double loc[6],
            int32_t iflg[6]);
// The axial resultants of the piles' distributed loads added to the load eq
// at the origin.
void EQLOADD(CapVector& eq);

// ---- distributed loads and soil movements on the pile nodes ----
// Profiles of the current case (or combination) per pile, sampled at the
// pile's nodes; the solvers save them before load stepping and rebuild them
// from the copies at every step.
void DLOADC(int32_t icase);
void SMOVEC(int32_t icase);
void DLOADM(int32_t icomb);
void SMOVEM(int32_t icomb);
void DLOADP(int32_t icase, double f);
void SMOVEP(int32_t icase, double f);
void DLZERO();
void SMZERO();
void DLSCAL(double f);
void SMSCAL(double f);
void DLSAVE();
void SMSAVE(int32_t& flag);
void DLSTEP(double f);
void SMSTEP(double f);
// Whether the case's distributed loads and soil movements on the pile
// nodes (DLOADC, SMOVEC; whole, before the stepping scales them) or its
// TABLE J2 (SMFACT) load any pile along its length.
bool loads_along_piles();
// Whether the case's TABLE J2 (SMFACT) moves the soil of some pile.
bool profile_moves();

// TABLE J2, the one soil-movement profile of all piles: its movements times
// the factor of case icase (as read for 0, a combination), and the profile
// placed on pile p with the movements projected on the pile's lateral axes.
// SMJ2P runs inside the parallel loops over the piles: it writes only the
// pile's own row.
void SMFACT(int32_t icase);
void SMJ2P(int32_t p);
// The current TABLE J2 movements, which SMJ2P places on the piles: the
// case's factored movements (SMFACT) times the load-step factor f.
void step_table_j2(double f);

// Value of distributed-load set s (or soil-movement set) at coordinate x
// along the pile: linear between its points, 0 outside them.
double dlset_value(int32_t s, double x);
double smset_value(int32_t s, double x);

}  // namespace korva
