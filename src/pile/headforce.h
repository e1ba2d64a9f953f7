// The conversions of the pile-head vectors: a cap vector into a pile's axes
// and back through the pile's direction cosines, the head force of the
// single-pile analyses with the order and sign of its two lateral moments,
// the force of the piles on the cap, and the same for the two-dimensional
// triple. Every routine that turns a head state from one convention into
// another goes through these.
#pragma once
#include <cstdint>

#include "common/vectors.h"
#include "pile/llp.h"

namespace korva {

// ---- three dimensions (the matrices of PTRANS, 6 x 6 by columns) ----

// A head displacement or force in structure axes turned into pile axes.
PileHeadVector to_pile_axes(const double Rt[36], const CapVector& v);
// A head displacement or force in pile axes turned into structure axes.
CapVector to_structure_axes(const double R[36], const PileHeadVector& v);

// The displacement of a pile's head for the cap displacement U at the
// origin (Tt of PTRANS), and a head force moved to the origin with its
// moments (T of PTRANS); both in structure axes.
CapVector at_pile_head(const double Tt[36], const CapVector& U);
CapVector at_cap_origin(const double T[36], const CapVector& f);

// What the lateral analysis of pile p reads for the head displacement u in
// pile axes: direction 1 bends about z (deflection u2, the rotation argument
// minus the rotation u6), direction 2 about y (deflection u3, rotation u5);
// with the axial head force P, the torque T, the matrix RT (pile axes to
// structure axes) and the axial response per node slot. u, RT, AXU and AXN
// must outlive the call of LLP.
LlpInput lateral_input(int32_t p, const PileHeadVector& u, double P, double T, const double RT[36],
                       const double* AXU, const double* AXN);

// The pile-head force in pile axes from the axial force P, the torque T and
// the lateral analysis's head forces: (P, V1, V2, T, -M2, M1).
PileHeadVector head_force(double P, double T, const LlpHeadForces& head);
// The force of n equal piles on the cap, in pile axes: the head force
// reversed and multiplied by n.
PileHeadVector reaction_on_cap(const PileHeadVector& f, double n);

// ---- two dimensions (T of pile_transform_2d, 3 x 3 by columns) ----

// The head displacement (axial movement, lateral deflection, rotation) for
// the cap displacement U at the origin: transpose(T) U.
PileHeadPlaneVector head_displacement_2d(const double T[9], const PlaneVector& U);
// A head force (axial, lateral, moment) moved to the cap origin: T f.
PlaneVector at_origin_2d(const double T[9], const PileHeadPlaneVector& f);
// The force that n equal piles carry at their heads, in the sense of the
// applied load: the axial force Q (already times FAXL), the lateral head
// force and the head moment of the lateral analysis, each times n.
PileHeadPlaneVector carried_force_2d(double Q, const Llp2dHeadForces& head, double n);
// The head force f in structure axes at the head (not moved to the origin):
// the axial and lateral forces turned by T, the moment as it is.
PlaneVector head_force_in_plane(const double T[9], const PileHeadPlaneVector& f);
// The head displacement d in structure axes at the head: the axial movement
// and the lateral deflection turned by the batter angle, the rotation as it
// is.
PlaneVector head_displacement_in_plane(double batter, const PileHeadPlaneVector& d);

}  // namespace korva
