// A soil profile written straight into SOILPRF for the tests of the soil
// lookups and of the curve rules: each layer gives its top and bottom point
// to every curve, as the input echo lays the profile out. Values are in
// internal units, friction angles in radians; a layer keeps whatever the
// test gives it (no column is cleared by the soil type).
#pragma once

#include <vector>

#include "common/soilprf.h"
#include "common/table.h"

namespace korva::test {

struct SoilLayer {
  int code = 0;
  double top = 0.0, bottom = 0.0;
  double gam[2] = {}, coh[2] = {}, phi[2] = {}, k[2] = {}, er[2] = {}, e50[2] = {}, j[2] = {},
         skin[2] = {}, tip[2] = {};
};

inline void set_profile(const std::vector<SoilLayer>& layers) {
  renew(SOILPRF);
  SOILPRF_T& S = SOILPRF;
  S.NLAYER = int(layers.size());
  S.NPTPRF = S.NPTGAM = 2 * S.NLAYER;
  for (int i = 1; i <= S.NLAYER; ++i) {
    const SoilLayer& l = layers[std::size_t(i - 1)];
    S.LAYCOD(i) = l.code;
    S.LAYTOP(i) = l.top;
    S.LAYBOT(i) = l.bottom;
    for (int j = 0; j < 2; ++j) {
      const int r = 2 * (i - 1) + j + 1;
      S.PRFDEP(r) = S.GAMDEP(r) = j == 0 ? l.top : l.bottom;
      S.PRFGAM(r) = l.gam[j];
      S.PRFCOH(r) = l.coh[j];
      S.PRFPHI(r) = l.phi[j];
      S.PRFK(r) = l.k[j];
      S.PRFER(r) = l.er[j];
      S.PRFE50(r) = l.e50[j];
      S.PRFJ(r) = l.j[j];
      S.PRFSKN(r) = l.skin[j];
      S.PRFTIP(r) = l.tip[j];
    }
  }
  if (S.NPTPRF > 0) S.PRFBOT = S.GAMBOT = S.PRFDEP(S.NPTPRF);
}

// One layer with every property constant through it.
inline SoilLayer uniform_layer(int code, double top, double bottom, double gam, double coh,
                               double phi, double skin = 0.0, double tip = 0.0) {
  SoilLayer l;
  l.code = code;
  l.top = top;
  l.bottom = bottom;
  for (int j = 0; j < 2; ++j) {
    l.gam[j] = gam;
    l.coh[j] = coh;
    l.phi[j] = phi;
    l.skin[j] = skin;
    l.tip[j] = tip;
  }
  return l;
}

}  // namespace korva::test
