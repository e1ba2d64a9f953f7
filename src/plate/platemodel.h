// The plate model of the flexible pile cap: its control cells, its tables,
// the shared element work area, and the routines of the plate solution
// (element kernels, element stiffness, frontal solver, model reader and
// checks, load stepping, reports, model files).
//
// The plate lies in the plane of the cap. Plate axes: x along the cap length
// (the group's Y), y across its width (the group's -Z), z the normal, which
// points up (against the group's vertical X). Six degrees of freedom per
// node: u, v (in-plane), w (transverse), the rotations of the normal θx
// (= ∂w/∂x without shear) and θy (= ∂w/∂y), and the drilling rotation θz.
//
// Indices of the tables are 1-based through the accessors; the counts come
// from the plate model file and are checked against the limits below before
// any table is created.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "common/capdata.h"
#include "common/listdirected.h"
#include "common/vectors.h"
#include "pile/curves.h"

namespace korva {

// Limits of the plate model (the elements, MXPLEL, are those of the
// flexible-cap record, common/capdata.h).
inline constexpr int32_t MXPLNP = 20000;  // nodes
inline constexpr int32_t MXPLRC = 20000;  // records of each load, stiffness and restraint kind
inline constexpr int32_t MXPLMT = 100;    // materials

// Shared plate control cells.
struct PLCTL_T {
  int32_t NPOIN = 0, NELEM = 0, NMATS = 0, NNODE = 0, NGAUS = 0, NVFIX = 0;
  int32_t NNLOD = 0, NNSTI = 0, NDLOD = 0, NDSTI = 0, NCLOD = 0, NCSTI = 0;
  int32_t NELOD = 0, NESTI = 0, NCTSTI = 0, IPILSP = 0;
  int32_t NDOFN = 6, NDIME = 2, NEVAB = 0, NSTRE = 8, NPROP = 3, NCASE = 1, NTYPE = 0;
  double DT = 0.0, TINI = 0.0, TEND = 0.0, DTMIN = 0.0;
  int32_t MAXITER = 0;
  int32_t ISTEP = 0, ITER = 0;
  double TCUR = 0.0, DTCUR = 0.0, PLTOL = 1.0e-4;
  int32_t NFRMAX = 60;
  double GAUSSP[3] = {}, GAUSSW[3] = {};
  int32_t PLERR[25] = {};  // PLERR[1..24]
  // What the piles and springs carry at the displacement of the latest
  // element routine, in magnitude: the sum of their forces and the sum of
  // their moments, each taken whole (the measure of the plate's balance
  // where its loads are small or none).
  double CARRYF = 0.0, CARRYM = 0.0;
  // The sum of the piles' forces at the first evaluation of the stepping,
  // the plate held where it starts: what the loads along the piles
  // (distributed loads, soil movements) put on them (-1 before it).
  double ALONGF = -1.0;
  // Whether the case loads the piles along their length (distributed
  // loads, soil movements): a pile's head matrix then enters the plate's
  // equations as its symmetric part (pile_points).
  bool ALONGP = false;
  std::string MODNAM;      // the plate model file, as kslab.dat names it
  bool FROMIN = false;     // the run wrote the model from the input's section 2 (else solved as it stands)
};
extern PLCTL_T PLCTL;

// Tables of one plate model.
struct PLMOD_T {
  std::vector<double> PCOORD;          // 2 x NPOIN
  std::vector<int32_t> NODLAB;         // NPOIN
  std::vector<int32_t> ELLAB, ELMAT;   // NELEM
  std::vector<int32_t> ELCON;          // NNODE x NELEM
  std::vector<double> MATPRP;          // 3 x NMATS: E, Poisson's ratio, thickness
  std::vector<int32_t> RSTNOD;         // NVFIX
  std::vector<int32_t> RSTCOD;         // 6 x NVFIX
  std::vector<double> RSTVAL;          // 6 x NVFIX
  std::vector<int32_t> NLNOD, NSNOD;   // nodes of the nodal loads and stiffnesses
  std::vector<double> NLVAL, NSVAL;    // 6 per record
  std::vector<int32_t> DLEL, DSEL;     // elements of the distributed loads and stiffnesses
  std::vector<double> DLVAL, DSVAL;    // 6 per record
  std::vector<double> CLXY, CSXY, PPXY;  // 2 per point: x, y; natural s, t once located
  std::vector<double> CLVAL, CSVAL;    // 6 per record
  std::vector<int32_t> CLEL, CSEL, PPEL;  // element holding each point (0: none)
  // Points on the perimeter of each pile's section, where the pile's twist
  // is read from the plate: pile p owns points PFFIRST[p-1] .. PFFIRST[p]-1
  // (0-based), each with its element, its natural s, t and the factors of
  // u and v that give its share of the twist.
  std::vector<int32_t> PFFIRST, PFEL;
  std::vector<double> PFST, PFTAN;
  // Per pile: the factor that turns the twist's factors into the turn
  // vectors of its points (n r0² on a whole perimeter), for the tangent.
  std::vector<double> PFTURN;
  std::vector<int32_t> EDLREC, EDSREC; // 3 per record: element, side, degree of freedom
  std::vector<double> EDLVAL, EDSVAL;  // 3 per record
  std::vector<double> ASDIS, TSDIS, DSDIS, RESID;  // 6 x NPOIN
  std::vector<double> ELOAD;           // NEVAB x NELEM
  // The parts of the element load vectors that act on the plate from
  // outside, for its balance: the forces of the piles and springs, and the
  // loads (NEVAB x NELEM each).
  std::vector<double> ESPRF, ELDEXT;
  std::vector<double> ESTIF;           // NEVAB x NEVAB x NELEM, row by row
  // The part of each element's matrix that its springs and piles give (none
  // where it has neither), NEVAB x NEVAB row by row: kept apart from the
  // plate's own terms, in whose rounding a soft spring is lost.
  std::vector<std::vector<double>> EXTK;
  // What the plate's material and its piles give the equations in the
  // current iteration: per material the largest stiffness of its elements,
  // E t min(1, t² / A) / (1 - ν²) (negative: no element), and the largest
  // translational head stiffness of a pile, with that pile.
  std::vector<double> MATSTF;
  double PILSTF = 0.0;
  int32_t PILSTP = 0;
  std::vector<double> STRSUM, WGTSUM;  // 8 x NPOIN, NPOIN

  double& X(int32_t n, int32_t i) { return PCOORD[std::size_t(2 * (n - 1) + i - 1)]; }
  int32_t& CON(int32_t e, int32_t k);
  double& PROP(int32_t m, int32_t i) { return MATPRP[std::size_t(3 * (m - 1) + i - 1)]; }
};
extern PLMOD_T PLMOD;

// Creates every table at the sizes of the control cells (zero-filled).
void create_plate_tables();
// Releases the tables and puts the control cells back to their start.
void release_plate_tables();

// The shared element work area: the current element and integration point.
struct PLWORK_T {
  double ELCOD[9][2] = {};   // x, y of the element's nodes
  double SHAPE[9] = {};      // N_i
  double DERIV[9][2] = {};   // dN_i/ds, dN_i/dt
  double CARTD[9][2] = {};   // dN_i/dx, dN_i/dy
  double GPCOD[9][2] = {};   // x, y of each integration point
  double DMEM[3][3] = {};    // membrane elasticity per unit thickness
  double DBND[5][5] = {};    // bending and shear rigidity
  double BMEM[3][18] = {};   // membrane strain matrix
  double BBND[5][27] = {};   // bending/shear strain matrix
  double DBMEM[3][18] = {};  // membrane product
  double DBBND[5][27] = {};  // bending/shear product
  int32_t NNODE = 8;
};
extern PLWORK_T PLWORK;

// ---- element kernels ----
void PLSHAP(double s, double t, int32_t nnode);
// Point coordinates, Jacobian determinant and Cartesian derivatives at the
// point that PLSHAP has just filled; a determinant that is not positive
// refuses the element (status PLATE_AREA) with its message, a geometry that
// is no finite number refuses it as refuse_element_geometry says.
void JACOB2(int32_t ielem, double& det, int32_t kgasp, int32_t& status);
// Refuses element e, whose coordinates are in the work area, because a
// `quantity` of its geometry is `value`, no finite number (status
// PLATE_MODEL), naming the element and its node farthest out.
void refuse_element_geometry(int32_t e, const std::string& quantity, double value, int32_t& status);
void PLDMEM(int32_t m);
void PLDBND(int32_t m);
void PLBMEM();
void PLBBND();
void PLDBM();
void PLDBB();

// ---- element stiffness ----
// One element's record on the element scratch file, written by the element
// routine and read by the stress report: per integration point the
// bending/shear product (5 values a column, 27 columns), the membrane
// product (3 values a column, 18 columns), and the point's x, y.
struct ElementRecord {
  double bend[9][27][5];
  double memb[9][18][3];
  double gp[9][2];
};
// Turn between plate and structure axes: g = Pᵀ a for a displacement, P f
// for a force (6 x 6 by columns).
extern const double PLTURN[36];
void PLSTIF(int32_t& status);
// The piles at the final plate displacement, on the plate trace file;
// `unclosed` receives, in pile order, the piles whose lateral analysis did
// not close there (or whose p-y curves do not reach a node), so that the
// forces written for them are no solution; `heads` the displacement of
// every pile's head there, in structure axes, in pile order.
void PLPILE(std::vector<int32_t>& unclosed, std::vector<CapVector>& heads, int32_t& status);
// The displacement of every pile's head, in structure axes and pile order,
// at the displacement of the iteration (the converged steps and the step
// being solved); none where the piles are not coupled to the plate.
void pile_heads(std::vector<CapVector>& heads, int32_t& status);
// Places points on the perimeter of every pile's section in the mesh, over
// which the pile's twist follows the plate's in-plane rotation.
void locate_pile_perimeters(int32_t& status);
// Puts the node coordinates of element e into the work area.
void element_geometry(int32_t e);
// Integrates a value that varies along side c (1..4) of the element in the
// work area (values at its first corner, second corner and mid-side) and
// hands each node slot of the side its share: fn(slot, share).
void integrate_side(int32_t c, const double q[3], const std::function<void(int32_t, double)>& fn);

// ---- scratch files ----
// Ends the plate solution on a scratch file that failed (`what` went wrong
// with it): a file whose writes failed (a full disk, a file-size limit) is a
// file not written completely, which the end of the run names with the
// reason; any other fault of the file is one of the run's files that cannot
// be used, named here.
void scratch_failure(int unit, const std::string& what, int32_t& status);

// Whether the stiffness of material m (its Young's modulus over its
// thickness, membrane and bending alike) lies beyond any plate: +1 too
// large, -1 too small, 0 neither. It tells which way the range of numbers
// was left where a stiffness or a pivot is no finite number.
int32_t material_stiffness_extreme(int32_t m);

// A plate far too soft beside its piles: below this share of the largest
// translational head stiffness of a pile, the stiffness of a material
// (PLMOD.MATSTF) leaves the plate's terms within the rounding of the
// piles' terms (double precision resolves some 2E-16 of a term, 2E-4 of
// the plate's at this share) and its deflection between the piles some
// 1E12 times theirs: no answer of it means anything.
inline constexpr double PLATE_SOFT_SHARE = 1.0e-12;

// A material's Young's modulus, Poisson's ratio and thickness with the
// units of the model file (internal units), for a message.
std::string material_values(int32_t mat);
// Where the values of material `mat` are to be changed, for the message
// that refuses them: in the input's section 2 when the run wrote the model
// from it (a change of the model file would be solved as an edit while the
// input keeps the value), in the model file when the run solves it as it
// stands.
std::string material_remedy(int32_t mat);

// ---- frontal solver ----
void PLFRNT(int32_t& status);

// ---- reader and checks ----
// The place of a line of the plate model file in a message (line 0: none).
std::string model_place(long line, std::string_view section);
// One free-form record of a section of the plate model file; false with
// the status and the message set.
bool read_model_record(int32_t& status, std::string_view section, std::string_view what,
                       std::span<const ListItem> items);
// Refuses the record just read with the status `code`.
void refuse_model_record(int32_t& status, int32_t code, std::string_view section, std::string_view what);
void PLGAUS();
void PLLOCP(int32_t n, std::vector<double>& XY, std::vector<int32_t>& ELEM);
void CHECK1(int32_t& status);
void CHECK2(int32_t& status);
void PLREAD(int32_t& status);

// ---- load stepping ----
void PLLOAD(int32_t& status);
void PLNORM(const std::vector<double>& v, double& tnorm, double& rnorm);
// Outcome of a plate solution: the load fraction of the last converged step
// (0 when none converged), the number of converged steps (those before a
// stop included) and the piles that did not close at the last one's
// displacement (see PLPILE).
// `end`, where given, receives what the stepping ended on besides that: the
// piles beyond the end of their curves at the last converged step, and
// whether a step that balanced was not taken because every pile stood
// beyond the end of its axial curve there (the load exceeds what the piles
// carry along their axes).
struct PlateEnd {
  std::vector<PileBeyondCurve> beyond;
  bool gave_out = false;
};
void PLSOLV(double& fraction, int32_t& steps, std::vector<int32_t>& unclosed, int32_t& status,
            bool from_input = false, PlateEnd* end = nullptr);

// ---- reports ----
void PLDISP();
void PLSTRS(int32_t& status);

// ---- model files ----
// The plate solver's trace and its file list, fixed files of the working
// directory.
inline constexpr const char* PLATE_TRACE = "fort.9";
inline constexpr const char* PLATE_LIST = "kslab.dat";
// The five files of the plate solution of a case, and the record of the
// model file's writer beside them.
struct PlateFiles {
  std::string keyword, model, report, results, log, origin;
};
// Of load case or combination `number`, and of the current one.
PlateFiles plate_file_names(bool combination, int32_t number);
PlateFiles plate_file_names();
void SLABNM(int32_t& status);
// Writes the plate model of the case (load P) and its keyword form, and the
// record of its writer: the digest of the model and of the file as written.
void SLABWR(const CapVector& P, int32_t& status);
// Which plate model the case solves:
// - input: there is no model file, or it is the model of this input (a
//   damaged record of its writer beside it is then written anew, and the
//   runtime file says so), or a run wrote it and nobody changed it since:
//   the model of the input is written (again). A pile outside the input's
//   plate then refuses a solving run, and is a warning of the write-only
//   mode, which writes the model for the user to widen;
// - edited: the user changed the file after this input wrote it, and the
//   input's model is the same still: the edit is solved;
// - foreign: the file has no record of its writer (the user brought it): it
//   is solved as it stands, its piles located in its own plate.
// Refused (status set, the file named with the reason, nothing touched): an
// edit after which the input's model changed, since neither can be chosen
// without losing the other; and, with `solving` false (the write-only
// mode), an edited or foreign file, which writing would replace.
enum class PlateModelOrigin { input, edited, foreign };
PlateModelOrigin plate_model_origin(const CapVector& P, bool solving, int32_t& status);

}  // namespace korva
