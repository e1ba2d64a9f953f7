// The equivalent values of a nonlinear cross section (concrete, prestressed,
// cased and steel piles): its records give the shape, the dimensions and the
// materials but no area, second moment, torsional rigidity or modulus, so the
// section table derives them here from the section's own geometry.
//
// Rules (internal units: inches and pounds, or metres and kilonewtons):
// - Concrete modulus from the concrete strength fc: Ec = 57000 sqrt(fc) with
//   fc in pounds per square inch, Ec = 4700 sqrt(fc) with fc in megapascals
//   (fc in kilopascals internally). Shear moduli G = E / (2 (1 + nu)), with
//   Poisson's ratio 0.2 for concrete and 0.3 for steel.
// - The section is the gross section of its outline: the reinforcing bars and
//   the prestressing strands are not counted; a void, a corner chamfer, a
//   steel casing and an embedded steel section are. Steel inside the concrete
//   takes the place of concrete.
// - The area is the area of the outline (less the void): the tip area and the
//   axial stress use it. The equivalent modulus E makes E A the axial rigidity
//   of all the materials, and the second moments are the flexural rigidities
//   divided by that modulus, so that E Iz and E Iy are the section's own.
// - The equivalent diameter is the width of the section normal to a load in
//   the first lateral direction (along y, bending about z): the width of a
//   rectangular pile and of a square or octagonal pile (across the flats),
//   the outside diameter of a round section, the flange width of an I or H
//   section. The depth of a rectangular pile or an I or H section lies along
//   y, its width along z.
// - Perimeters: of the outline; of an I or H section, the box around it.
// - A user-defined EI section (type 10) is a round pile of its external
//   diameter (area and perimeter of that circle) whose flexural rigidity is
//   the initial slope M / phi of its moment-curvature set (section 17, the
//   first point off the origin of the curve at zero axial load): the
//   modulus gives the circle's second moment that rigidity, the second axis
//   takes its own set's or the first axis's, GJ is the circle's with the
//   shear modulus of concrete, and Mn is the set's largest moment at zero
//   axial load.
// - Torsional constants: polar moment of a circle or ring; the series form
//   a b^3 (1/3 - 0.21 (b/a)(1 - b^4 / (12 a^4))) of a rectangle (a >= b, a
//   square pile's chamfers neglected); Saint-Venant's A^4 / (4 pi^2 Ip) of a
//   solid octagon; a void removes its own polar moment; an I or H section
//   (2 b tf^3 + (d - tf) tw^3) / 3.
// - Nominal moment capacity of each bending axis: the largest moment of the
//   section's moment-curvature curves at zero axial load (linear between the
//   two curves that bracket zero, the first or last curve beyond them), zero
//   without curves. No shear capacity is derived.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/inputcolumns.h"
#include "common/inputtables.h"
#include "common/runctl.h"
#include "common/zeroload.h"
#include "echo/echo.h"
#include "input/input.h"

namespace korva {

namespace {

constexpr double PI = std::numbers::pi;

// The stiffness of one part of a section, each value signed: a part that
// takes the place of another adds the difference of their moduli.
struct Rigidity {
  double ea = 0.0, eiz = 0.0, eiy = 0.0, gj = 0.0;
};

// Geometry of a plane shape about its centroid (the section's centre).
struct Shape {
  double area = 0.0, iz = 0.0, iy = 0.0, j = 0.0;
};

Shape disc(double d) {
  const double r4 = d * d * d * d;
  return {PI * d * d / 4.0, PI * r4 / 64.0, PI * r4 / 64.0, PI * r4 / 32.0};
}

// A ring between the diameters inner and outer (nothing when inner >= outer).
Shape ring(double inner, double outer) {
  if (inner >= outer) return {};
  const Shape o = disc(outer), i = disc(std::max(inner, 0.0));
  return {o.area - i.area, o.iz - i.iz, o.iy - i.iy, o.j - i.j};
}

// Torsional constant of a solid rectangle of sides a and b.
double rectangle_torsion(double a, double b) {
  if (a < b) std::swap(a, b);
  if (a <= 0.0) return 0.0;
  const double r = b / a;
  return a * b * b * b * (1.0 / 3.0 - 0.21 * r * (1.0 - r * r * r * r / 12.0));
}

// A rectangle of width b (along z) and depth h (along y).
Shape rectangle(double b, double h) {
  return {b * h, b * h * h * h / 12.0, h * b * b * b / 12.0, rectangle_torsion(b, h)};
}

// A square of width b whose four corners are cut at 45 degrees, each cut
// taking a right triangle of legs c. Its torsional constant is the full
// square's: the chamfers are neglected.
Shape chamfered_square(double b, double c) {
  Shape s = rectangle(b, b);
  const double arm = b / 2.0 - c / 3.0;  // centroid of a corner triangle
  const double corner = c * c * c * c / 36.0 + c * c / 2.0 * arm * arm;
  s.area -= 2.0 * c * c;
  s.iz -= 4.0 * corner;
  s.iy -= 4.0 * corner;
  return s;
}

// A regular octagon of width b across the flats: side s = b tan(pi / 8).
Shape octagon(double b) {
  const double t = std::tan(PI / 8.0), cot = 1.0 / t;
  const double s = b * t;
  const double i = 8.0 * s * s * s * s / 192.0 * cot * (3.0 * cot * cot + 1.0);
  const double area = 2.0 * (std::numbers::sqrt2 - 1.0) * b * b;
  const double j = area > 0.0 ? area * area * area * area / (4.0 * PI * PI * 2.0 * i) : 0.0;
  return {area, i, i, j};
}

// An I or H section: flange width b (along z), depth d (along y), flange
// thickness tf, web thickness tw.
Shape i_section(double b, double d, double tf, double tw) {
  const double web = std::max(d - 2.0 * tf, 0.0);
  return {2.0 * b * tf + web * tw, (b * d * d * d - (b - tw) * web * web * web) / 12.0,
          (2.0 * tf * b * b * b + web * tw * tw * tw) / 12.0,
          (2.0 * b * tf * tf * tf + (d - tf) * tw * tw * tw) / 3.0};
}

Shape minus(Shape a, const Shape& b) {
  a.area -= b.area;
  a.iz -= b.iz;
  a.iy -= b.iy;
  a.j -= b.j;
  return a;
}

// Adds a part of modulus e and shear modulus g.
void add(Rigidity& r, const Shape& s, double e, double g) {
  r.ea += e * s.area;
  r.eiz += e * s.iz;
  r.eiy += e * s.iy;
  r.gj += g * s.j;
}

constexpr double CONCRETE_SHEAR = 1.0 / (2.0 * 1.2);  // G / E, Poisson's ratio 0.2
constexpr double STEEL_SHEAR = 1.0 / (2.0 * 1.3);     // G / E, Poisson's ratio 0.3

// A steel section of the cross section: a pipe (diameter XNDIM 10, wall
// XNMAT 1) or an I or H section (XNDIM 1 width, 2 depth, 7 flange, 6 web).
Shape steel_shape(int c, bool pipe) {
  const XSECIN_T& X = XSECIN;
  const auto dim = [&](xndim::Column k) { return X.XNDIM(c, k); };
  if (pipe) {
    const double d = dim(xndim::STEEL_DIAMETER);
    return ring(d - 2.0 * X.XNMAT(c, xnmat::STEEL_THICKNESS), d);
  }
  return i_section(dim(xndim::EXTERNAL_WIDTH), dim(xndim::EXTERNAL_DEPTH), dim(xndim::FLANGE_THICKNESS),
                   dim(xndim::WEB_THICKNESS));
}

// The largest moment of a moment-curvature curve.
double largest_moment(int i, int a, int l) {
  CRVSETS_T& C = CRVSETS;  // read only (its accessors are not const)
  double m = 0.0;
  const int n = std::clamp(int(C.SC1NPT(i, a, l)), 0, MXMPTS);
  for (int k = 1; k <= n; ++k) m = std::max(m, std::fabs(C.SC1A(i, a, l, k)));
  return m;
}

}  // namespace

double concrete_modulus(double fc) {
  if (fc <= 0.0) return 0.0;
  if (RUNCTL.IUNITS == 2) return 4700.0 * 1000.0 * std::sqrt(fc / 1000.0);
  return 57000.0 * std::sqrt(fc);
}

double section_moment_capacity(int c, int axis) {
  CRVSETS_T& C = CRVSETS;  // read only (its accessors are not const)
  if (c < 1 || c > std::min(int(C.NSCS1), MXSCS)) return 0.0;
  const int m = std::clamp(int(C.SC1NCRV(c, axis)), 0, MXMCRV);
  if (m == 0) return 0.0;
  // The curves that bracket zero axial load (their loads ascend).
  const ZeroLoadCurves z = zero_load_curves(m, [&](int l) { return C.SC1H1(c, axis, l); });
  const double m1 = largest_moment(c, axis, z.l1);
  if (z.l1 == z.l2) return m1;
  return z.at_zero(m1, largest_moment(c, axis, z.l2));
}

namespace {

// A value of user moment-curvature set ms (section 17) at zero axial load:
// value(l) of the curve that bracket it, linear between two.
template <class Value>
double user_set_at_zero_load(int ms, Value value) {
  MPHI_T& M = MPHI;  // read only (its accessors are not const)
  const int m = std::clamp(int(M.MPNCRV(ms)), 0, MXMCRV);
  if (m == 0) return 0.0;
  const ZeroLoadCurves z = zero_load_curves(m, [&](int l) { return M.MPAXL(ms, l); });
  const double v1 = value(z.l1);
  if (z.l1 == z.l2) return v1;
  return z.at_zero(v1, value(z.l2));
}

// The values of a user-defined EI section: a round pile of its external
// diameter, bending as its moment-curvature sets say.
CrossSectionValues user_ei_section_values(int c) {
  const XSECIN_T& X = XSECIN;
  CrossSectionValues v;
  const double d = X.XNDIM(c, xndim::EXTERNAL_DIAMETER);
  const Shape solid = disc(d);
  v.diameter = d;
  v.area = solid.area;
  v.perimeter = PI * d;
  const int32_t sz = X.XNFLG(c, xnflg::MPHI_SET_Z), sy = X.XNFLG(c, xnflg::MPHI_SET_Y);
  const bool three_d = RUNCTL.IANTYP == 3;
  const bool own_y = three_d && user_set_defined(sy);
  const double eiz = user_set_defined(sz) ? user_set_rigidity(sz) : 0.0;
  const double eiy = own_y ? user_set_rigidity(sy) : eiz;
  // The modulus that gives a solid round section of the diameter the first
  // axis's rigidity; the second axis's is its own set's, or the first's.
  if (solid.iz > 0.0 && eiz > 0.0) {
    v.modulus = eiz / solid.iz;
    v.iz = solid.iz;
    v.iy = eiy / v.modulus;
    v.gj = v.modulus * CONCRETE_SHEAR * solid.j;
  }
  if (user_set_defined(sz)) v.mz = user_set_capacity(sz);
  if (three_d) v.my = own_y ? user_set_capacity(sy) : v.mz;
  return v;
}

}  // namespace

bool user_set_defined(int32_t ms) { return ms >= 1 && ms <= std::min(int(MPHI.NMPHI), MXMPHI); }

double user_set_rigidity(int32_t ms) {
  MPHI_T& M = MPHI;  // read only (its accessors are not const)
  return user_set_at_zero_load(ms, [&](int l) {
    const int n = std::clamp(int(M.MPNPT(ms, l)), 0, MXMPTS);
    for (int k = 1; k <= n; ++k) {
      if (M.MPCURV(ms, l, k) != 0.0) return M.MPMOM(ms, l, k) / M.MPCURV(ms, l, k);
    }
    return 0.0;
  });
}

double user_set_capacity(int32_t ms) {
  MPHI_T& M = MPHI;  // read only (its accessors are not const)
  return user_set_at_zero_load(ms, [&](int l) {
    const int n = std::clamp(int(M.MPNPT(ms, l)), 0, MXMPTS);
    double m = 0.0;
    for (int k = 1; k <= n; ++k) m = std::max(m, std::fabs(M.MPMOM(ms, l, k)));
    return m;
  });
}

bool derives_equivalent_values(int c) {
  const XSECIN_T& X = XSECIN;
  return X.XSKIND(c) != 0 && X.XNTYP(c) >= 1 && X.XNTYP(c) <= 10;
}

CrossSectionValues nonlinear_section_values(int c) {
  const XSECIN_T& X = XSECIN;
  const int32_t type = X.XNTYP(c);
  if (type == 10) return user_ei_section_values(c);
  const double ec = concrete_modulus(X.XNMAT(c, xnmat::FC));
  const double gc = ec * CONCRETE_SHEAR;
  const double es = X.XNMAT(c, xnmat::STEEL_ES);
  const double gs = es * STEEL_SHEAR;
  const Shape void_disc = disc(X.XNDIM(c, xndim::VOID_DIAMETER));

  CrossSectionValues v;
  Shape outline;   // the gross section: area of the outline
  Rigidity r;
  double e = ec;  // the modulus the equivalent values refer to
  switch (type) {
    case 1: {
      const double b = X.XNDIM(c, xndim::EXTERNAL_WIDTH), h = X.XNDIM(c, xndim::EXTERNAL_DEPTH);
      outline = rectangle(b, h);
      v.diameter = b;
      v.perimeter = 2.0 * (b + h);
      add(r, outline, ec, gc);
      break;
    }
    case 2:
    case 4: {
      const double d = X.XNDIM(c, xndim::EXTERNAL_DIAMETER);
      outline = type == 4 ? ring(X.XNDIM(c, xndim::VOID_DIAMETER), d) : disc(d);
      v.diameter = d;
      v.perimeter = PI * d;
      add(r, outline, ec, gc);
      break;
    }
    case 3: {
      // Concrete of diameter dc; a casing of outside diameter and wall
      // given; an embedded pipe or I / H section inside the concrete.
      const double dc = X.XNDIM(c, xndim::EXTERNAL_DIAMETER);
      const double casing_d = X.XNDIM(c, xndim::CASING_DIAMETER);
      const double casing_t = X.XNDIM(c, xndim::CASING_THICKNESS);
      const bool casing = casing_d > 0.0 && casing_t > 0.0;
      const double out = casing ? casing_d : 0.0;
      const double in = casing ? casing_d - 2.0 * casing_t : 0.0;
      const double d = std::max(dc, out);
      outline = disc(d);
      v.diameter = d;
      v.perimeter = PI * d;
      add(r, disc(dc), ec, gc);
      if (casing) {
        const double ecas = X.XNMAT(c, xnmat::CASING_ES), gcas = ecas * STEEL_SHEAR;
        add(r, ring(std::min(in, dc), std::min(out, dc)), ecas - ec, gcas - gc);  // within the concrete
        add(r, ring(std::max(in, dc), std::max(out, dc)), ecas, gcas);            // outside it
      }
      const int32_t embedded = X.XNOPT(c, xnopt::EMBEDDED_STEEL);
      if (embedded >= 1 && embedded <= 3) {
        const bool pipe = embedded == 1 || (embedded == 3 && steel_shape_is_pipe(c));
        add(r, steel_shape(c, pipe), es - ec, gs - gc);
      }
      break;
    }
    case 5: {
      const double b = X.XNDIM(c, xndim::EXTERNAL_WIDTH), chamfer = X.XNDIM(c, xndim::CORNER_CHAMFER);
      outline = minus(chamfered_square(b, chamfer), void_disc);
      v.diameter = b;
      v.perimeter = 4.0 * b - 8.0 * chamfer + 4.0 * std::numbers::sqrt2 * chamfer;
      add(r, outline, ec, gc);
      break;
    }
    case 6: {
      const double b = X.XNDIM(c, xndim::EXTERNAL_WIDTH);
      outline = minus(octagon(b), void_disc);
      v.diameter = b;
      v.perimeter = 8.0 * b * std::tan(PI / 8.0);
      add(r, outline, ec, gc);
      break;
    }
    default: {  // 7 to 9: steel piles
      const bool pipe = type == 7 || (type == 9 && steel_shape_is_pipe(c));
      outline = steel_shape(c, pipe);
      if (pipe) {
        v.diameter = X.XNDIM(c, xndim::STEEL_DIAMETER);
        v.perimeter = PI * v.diameter;
      } else {
        v.diameter = X.XNDIM(c, xndim::EXTERNAL_WIDTH);
        v.perimeter = 2.0 * (X.XNDIM(c, xndim::EXTERNAL_WIDTH) + X.XNDIM(c, xndim::EXTERNAL_DEPTH));
      }
      e = es;
      add(r, outline, es, gs);
      break;
    }
  }

  v.area = outline.area;
  v.gj = r.gj;
  // The equivalent modulus carries the axial rigidity on the outline's area;
  // a section of no modulus keeps the geometry of its outline.
  if (v.area > 0.0 && r.ea > 0.0) e = r.ea / v.area;
  v.modulus = e;
  v.iz = e > 0.0 ? r.eiz / e : outline.iz;
  v.iy = e > 0.0 ? r.eiy / e : outline.iy;
  v.mz = section_moment_capacity(c, 1);
  if (RUNCTL.IANTYP == 3) v.my = section_moment_capacity(c, 2);
  return v;
}

}  // namespace korva
