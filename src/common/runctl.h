// Run-control cells: the timing and thread cells, the run switches and the
// detail text of an engine error. They are reset at the start of every run,
// together with the file names, the constants and the cap data
// (common/filenames.h, common/constants.h, common/capdata.h), so that two
// runs in one process write the same files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva {

// Timing and thread cells of the run (seconds of the wall clock).
struct RUNTIM_T {
  double TELAPS = 0.0;   // clock at the start; at the end, the elapsed time of the run
  double TACCUM = 0.0;   // run time accounted for by the per-case timing blocks
  double TPARAL = 0.0;   // wall time in the parallel solution regions
  double TPRINT = 0.0;   // wall time in the results writers
  double TSERIAL = 0.0;  // serial time of the last case
  double TCASE = 0.0;    // time of the case or combination just finished
  int32_t NPROC = 1;     // maximum thread count of the parallel run time
  int32_t NTHUSD = 1;    // largest thread count set since the last reset
  int32_t NTHRUN = 1;    // largest thread count set in the run
  int32_t NTHAVL = 0;    // threads the run can have at most (0: not limited)
};
extern RUNTIM_T RUNTIM;

// The run-control block: the 24 items of the control record (CTLREC), the
// titles, the pile-cap dimensions, the run switches and the pile-analysis
// words. Values stand as read from the input data file.
struct RUNCTL_T {
  // Control record, items 1 to 24 in their order of the file.
  int32_t IUNITS = 0;   // 1 English, 2 SI, else generic unit labels
  int32_t IANTYP = 0;   // 2 two-dimensional, 3 three-dimensional analysis
  int32_t ICAPOP = 0;   // pile-cap option; 2 or more: passive resistance of the cap
  int32_t IFLXCP = 0;   // flexible pile-cap option
  int32_t IUSRPY = 0;   // 1: user p-y curves (section 12)
  int32_t IUSRAX = 0;   // 1: user axial load-displacement curves (section 15)
  int32_t IUSRTR = 0;   // 1: user torque-rotation curves (section 16)
  int32_t IGRPRF = 0;   // pile-group reduction-factor option; 3 or 4: two factors follow
  int32_t INLEI = 0;    // nonlinear flexural rigidity option
  int32_t INSYM = 0;    // 1: non-symmetric sections for nonlinear EI
  int32_t IFAXPR = 0;   // non-zero: echo the axial-load factors of the piles
  int32_t IPYPRT = 0;   // p-y curve printing mode (-1, 0, 1); 1: section 11
  int32_t ICTL13 = 0;   // item 13, read and not used
  int32_t IAVDIA = 0;   // average diameter for the spacing ratio of the reduction factors
  int32_t IBATAD = 0;   // adjust depth for batter piles
  int32_t IEQDEP = 0;   // equivalent depth in layered soil for the p-y criteria
  int32_t IEQSAM = 0;   // a layer of the same soil type as the one above starts at its true depth
  int32_t IEXTRP = 0;   // extend the interpolation of axial and torsional curves
  int32_t ICRVMX = 0;   // beyond the last point of a curve: 1 keep the last value, else zero
  int32_t IKIPS = 0;    // English force unit: 1 kips, else pounds
  int32_t IDEPRF = 0;   // 1: depth reduction factors (section 20)
  int32_t IJ2SM = 0;    // 1: soil movement profile (section 21)
  int32_t ICRV28 = 0;   // 1: curve export selection (section 22), curves exported
  int32_t IUNF28 = 0;   // non-zero: the curve export file is unformatted

  std::string TITLES[2];  // the two 80-character title lines
  double CAPDIM[6] = {};  // CAPDIM[1..5]: the pile-cap record, columns named by capdim (common/inputcolumns.h)
  int32_t ICAPLS = 0;     // legacy-list flag of the pile-cap record

  int32_t METHOD = 2;   // solver method switch
  int32_t ITRMOD = 1;   // pile transformation mode switch
  int32_t IPRINT = 0;   // pass word of the pile analyses
  int32_t IPILER = 0;   // pile error word

  // Warnings of the axial and torsional pile-head responses: IWRN25 is 1
  // during the one warning-collecting force evaluation of an iteration, while
  // the pile warnings file is open; the counters are the warnings written to
  // it (bearing, pull-out, torsion), cleared by the solver every iteration.
  int32_t IWRN25 = 0;
  int32_t NWBRG = 0;
  int32_t NWPUL = 0;
  int32_t NWTOR = 0;

  int32_t NPILE = 0;    // number of piles (rows of the pile table)
  int32_t NPYSET = 0;   // user p-y sets of the analysis
  int32_t NJ1SET = 0;   // depth reduction-factor sets of the analysis
  int32_t IDLON = 0;    // 1 once a pile received an axial distributed-load resultant this case

  // Lines that name what failed (file, section, record, value expected),
  // written by the end-of-run report under the message of an engine code.
  std::string ERRDET;
  // The line that says what failed, where the routine that failed names it
  // more closely than the message of its code (a tip refused for want of the
  // section's area under the code of a tip without cohesion); empty: the
  // code's own message.
  std::string ERRHED;

  // Warnings of the input (a value that the run uses as the input's rules
  // take it, but that likely is not what the input means; a plate model
  // written that cannot be solved as it stands):
  // each is written on the runtime file where it arises, and the end-of-run
  // report repeats the first MXINWR of them on standard error, then how many
  // more there were (NINWRN counts them all).
  static constexpr int32_t MXINWR = 20;
  std::vector<std::string> INWARN;
  int32_t NINWRN = 0;
};
extern RUNCTL_T RUNCTL;

// Adds a line to the detail of the run's error (each line is printed as it
// stands, after four blanks).
void add_error_detail(const std::string& line);
// Keeps a warning of the input (its lines separated by line ends, the last
// without one) for standard error at the end of the run.
void add_input_warning(const std::string& text);
// Adds the detail of a file of the run that cannot be opened: its Names.dat
// record, its name and why (`error`, a status of the unit table).
void add_open_failure(int record, int error);

// Puts every run-control cell back to its state before a run.
void reset_run_control();

}  // namespace korva
