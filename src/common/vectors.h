// The load and displacement vectors that cross the routines of the group
// analysis, each type saying its axes, order and sign convention, and the
// conversions between the cap vector and the two-dimensional triple.
// Components are indexed from 0 (component 1 is [0]); data() hands the six
// (or three) values to a routine that takes a plain array.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

// A vector of n components in the axes that `Axes` names: the types below
// differ by their axes, so one is never passed where the other is meant.
template <int N, class Axes>
struct AxisVector {
  double c[N] = {};
  double& operator[](int i) { return c[i]; }
  double operator[](int i) const { return c[i]; }
  double* data() { return c; }
  const double* data() const { return c; }
  static constexpr std::size_t size() { return N; }
  double* begin() { return c; }
  double* end() { return c + N; }
  const double* begin() const { return c; }
  const double* end() const { return c + N; }
};

// A load or displacement of the pile cap in structure axes: forces along X
// (vertical), Y and Z, then moments about X, Y and Z (translations, then
// rotations). The order of the cap tables and of the group solvers.
using CapVector = AxisVector<6, struct StructureAxes>;

// A force or displacement at a pile head in pile axes: along the pile axis
// (axial force P), across it in the first and second lateral directions
// (shears V1, V2), then about the pile axis (torque T) and about the two
// lateral directions. The head force of the lateral analysis is
// (P, V1, V2, T, -M2, M1), M1 and M2 its head moments of directions 1 and 2.
using PileHeadVector = AxisVector<6, struct PileAxes>;

// The two-dimensional triple: along X, along Y, about Z (a load or a
// displacement of the cap, in structure axes).
using PlaneVector = AxisVector<3, struct PlaneAxes>;

// The two-dimensional triple at a pile head in pile axes: along the pile
// axis (axial movement or force), across it in the plane (lateral
// deflection or shear), then about Z (rotation or moment).
using PileHeadPlaneVector = AxisVector<3, struct PilePlaneAxes>;

// The triple of a cap vector: components 1, 2 and 6.
inline PlaneVector plane_of(const CapVector& v) { return {{v[0], v[1], v[5]}}; }

// The packed form of a cap vector, in which the loop over the cases hands
// its loads and prescribed values to the two-dimensional solver: the plane
// triple in places 1 to 3, the component about Z (component 6) also in the
// third place. The place of cap component k (1 to 6) in it:
inline int packed_place(int k) { return k == 6 ? 3 : k; }

inline CapVector packed_for_plane(const CapVector& v) {
  CapVector p = v;
  p[2] = v[5];
  return p;
}
// The same for the six flags that go with a cap vector.
inline void pack_flags_for_plane(int32_t flags[6]) { flags[2] = flags[5]; }

// The plane triple of a packed vector, and a triple written back into it.
inline PlaneVector plane_of_packed(const CapVector& p) { return {{p[0], p[1], p[2]}}; }
inline void store_packed(CapVector& p, const PlaneVector& v) {
  for (int k = 0; k < 3; ++k) p[k] = v[k];
}

}  // namespace korva
