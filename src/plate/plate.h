// The flexible pile cap: a plate on the piles, solved in place of the rigid
// cap when the flexible-cap option is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/vectors.h"

namespace korva {

// The flexible-cap model of the current case or combination with its full
// load P at the cap origin (forces along X, Y, Z, moments about X, Y, Z):
// with the write-only option (2) the plate model of the case is written;
// with any other positive option the case's model is solved: the model of
// its input, written first, or the user's edit of it, or a model the user
// brought (plate_model_origin in plate/platemodel.h says which), and the
// case gets its status line. A failure sets the run status.
void FLEXCAP(const CapVector& P, int32_t& status);

// A flexible-cap run's plate results are its own. Once the input is read
// (as far as it could be), a run with the flexible cap of a
// three-dimensional model empties the files of the plate solution that an
// earlier run left: the shared ones (the file list kslab.dat, the trace
// fort.9 with the piles' forces, the scratch files fort2, fort3, fort4) and
// the report, results and log files of every load case and combination of
// the input (flexcap-caseN.rep, .res, .log; flexcap-combN.*), so that a run
// refused or stopped before a case is solved leaves no plate results that
// could be read as its own. Only regular files are cut, never through a
// link; a file that cannot be cut is left to the plate solution, which
// names it when it cannot write it. The model files, their keyword form and
// the records of their writers are never touched. A rigid-cap run touches
// none of these files.
void empty_plate_results();

// The plate files of every load case and combination of a run that solves
// its cap as a plate (none for a rigid cap or a plane analysis): the files
// the run writes or reads besides those of Names.dat.
std::vector<std::string> plate_files_of_run();

}  // namespace korva
