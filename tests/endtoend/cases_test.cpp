// Whole runs of the entry on the input data files of examples/ and
// tests/data/ that have a check file beside them (NAME.check beside
// NAME.inp): each run happens in a temporary working directory, and the
// check file lists the quantities to check with their tolerances. A new case
// is a new pair of files; this driver needs no change.
//
// A check file holds one check per line; '#' starts a comment, texts stand
// in double quotes. Values of the second report file are in the engine's
// internal units (English: pounds and inches; SI: kilonewtons and metres).
//   threads N            the run asks for N threads in every load case and
//                        combination (the third value of their first
//                        control record), instead of what the input asks
//   status N             the run status the entry returns
//   end-message "TEXT"   the first line of the end-of-run message
//   count FILE "LINE" N  the report FILE holds N lines equal to LINE (FILE is
//                        results, summary, status, report2, runtime, echo,
//                        plot, export or curves (the curve listing), or the
//                        name of another file of the
//                        working directory, such as fort.9)
//   row FILE TOL V1 .. Vn  a line of FILE holds exactly the n numbers V1 ..
//                        Vn, each within TOL times its magnitude
//   rows-sum FILE "PREFIX" FIRST N K VALUE TOL  of the lines of FILE that
//                        begin with PREFIX, those numbered FIRST to FIRST +
//                        N - 1 (from 1): the sum of their K-th numbers after
//                        the prefix is VALUE within TOL times |VALUE|
//   analyses "H" ...     the headings of the analyses of the second report,
//                        in order ("LOAD CASE :     1", "LOAD COMB. :     1")
//   load A F1 .. Fn TOL  the equivalent load at the origin of analysis A
//                        (n = 6, or 3 in two dimensions), each component
//                        within TOL times the largest one
//   displacement-zero A K TOL  component K of the cap displacement at the
//                        origin of analysis A is within TOL of zero
//   head P X Y Z [N]     the head coordinates of pile P (for equilibrium);
//                        in two dimensions N is the number of piles its
//                        row stands for (default 1), whose forces the
//                        results file prints for one of them
//   equilibrium TOL      in every analysis the pile-top reactions carried to
//                        the origin, with the passive resistance of an
//                        embedded cap where the analysis reports one (the
//                        load the soil in front of the cap takes, acting at
//                        its line of action), equal the load: forces within
//                        TOL times the largest force (or the passive load),
//                        moments within TOL times the largest moment plus
//                        that force times the largest head distance (or the
//                        passive load's lever)
//   mirror A P Q TOL     in analysis A, piles P and Q are mirror images about
//                        the plane Z = 0: translations and forces keep X and
//                        Y and change the sign of Z, rotations and moments
//                        keep Z and change the signs of X and Y; each of the
//                        13 values within TOL times its largest magnitude.
//                        In two dimensions the mirror is the line Y = 0:
//                        X translations and forces keep their sign, Y
//                        translations and forces, rotations and moments
//                        change it (7 values)
//   opposite A B TOL     analysis B is analysis A under the opposite load (3D):
//                        the cap displacement and every pile's translations,
//                        rotations, forces and moments change sign (the
//                        stress stays), each within TOL times the largest
//                        magnitude of its kind in A (for the cap, of the
//                        kind over the cap and the pile heads)
//   positive A K         value K (1 .. 13, or 1 .. 7) of every pile of
//                        analysis A is above zero
//   range A P K LOW HIGH value K (1 .. 13, or 1 .. 7) of pile P in analysis
//                        A lies between LOW and HIGH
//   same-reports-with-threads N  a second run asking for N threads writes
//                        the results, summary, second report, status, echo
//                        and runtime files unchanged, the timing lines aside
//   increment F          every load case and combination is applied in load
//                        steps of F (the third value of their second control
//                        record) instead of what the input asks
//   top A P K VALUE TOL  value K (1 .. 13) of pile P in analysis A is VALUE
//                        within TOL times |VALUE|
//   same-answer-with-increment F TOL  a second run in load steps of F gives
//                        the same status and, in every analysis, the same
//                        pile-top translations and rotations, each within
//                        TOL times the largest magnitude of its kind over
//                        the piles
//   same-answer-as NAME TOL  the run of NAME.inp beside this input gives the
//                        same pile-top translations and rotations, within
//                        TOL as above, and the same passive resistance of
//                        an embedded cap (each value within TOL times the
//                        largest), where either run reports one
//   same-state-as NAME TOL  the run of NAME.inp beside this input (this
//                        model drawn elsewhere, say) ends every case with
//                        the same status line, and every pile top has the
//                        same translations, rotations, forces and moments,
//                        each within TOL times the largest of its kind here
//   same-translations-as NAME TOL  the run of NAME.inp beside this input
//                        gives the same status and, in every analysis, the
//                        same translations of the cap at the origin and of
//                        every pile top (X, Y, Z; in two dimensions X, Y),
//                        each within TOL times the largest translation of
//                        its kind here (rotations are not compared: a pinned
//                        head and a head fixed into a cap free to turn move
//                        alike and turn differently)
//   iterations-within NAME N  the run takes at most N Newton iterations of
//                        the cap more than the run of NAME.inp (the iteration
//                        lines of the runtime files, over all load steps)
//   same-reports-as NAME  the run of NAME.inp beside this input, a model
//                        written otherwise, writes the results, summary,
//                        second report, status and runtime files the same,
//                        the timing lines aside (the echo prints each input
//                        as written)
//   same-curves-as NAME  the run of NAME.inp beside this input, the same
//                        piles written otherwise, writes the same generated
//                        axial and torque-rotation curves: the plot output
//                        file, the curve listing file, the axial
//                        distribution file and the generated t-z curve file
//                        are the same
//   capacity-at-axial-force A K TOL L1 M1 .. Ln Mn  in analysis A, value K
//                        (1 .. 13) of every pile is the moment M at the
//                        pile's axial force (value 7, the force along X of a
//                        vertical pile, compression positive) by linear
//                        interpolation between the points (L, M) given by
//                        ascending L, the first M below L1 and the last above
//                        Ln, within TOL times that moment
//   turned NAME TOL      NAME.inp is this model turned a quarter turn about
//                        the vertical axis X, so that this model's +Z is
//                        NAME's +Y and its +Y is NAME's -Z (piles, batters
//                        and loads alike): analysis by analysis, the cap
//                        displacement at the origin and every pile's 13
//                        pile-top values are NAME's turned back (X and the
//                        stress the same, Y here = -Z there, Z here = Y
//                        there, for translations, rotations, forces and
//                        moments), each within TOL times the largest
//                        magnitude of its kind here
//   turned-by NAME DEG TOL  NAME.inp is this model turned by DEG degrees
//                        about the vertical axis X, from +Y towards +Z
//                        (piles and loads alike): analysis by analysis, the
//                        cap displacement at the origin and every pile's 13
//                        pile-top values are NAME's turned back (X and the
//                        stress the same; the Y and Z parts of translations,
//                        rotations, forces and moments turned by -DEG), and
//                        the passive resistance of an embedded cap has the
//                        same size (its Y and Z parts combined) and position,
//                        each within TOL times the largest magnitude of its
//                        kind here
//   passive-position A X TOL  the line of action of the passive resistance
//                        of an embedded cap in analysis A lies at X (internal
//                        units) within TOL times |X|
//   passive-along-movement A TOL  the passive resistance of an embedded cap
//                        in analysis A is printed as the cap pushes on the
//                        soil: its parts along Y and Z (in two dimensions
//                        the horizontal load) are the cap's horizontal
//                        displacement at the origin times a positive
//                        factor, each within TOL times the load's size
//   plane-as NAME TOL    this two-dimensional model is NAME.inp, a
//                        three-dimensional one, in its X-Y plane: each row
//                        of k piles here is k piles in turn there (NAME has
//                        k times as many piles). Analysis by analysis, the
//                        cap displacement at the origin and every pile's 7
//                        values equal NAME's X, Y and about-Z components
//                        and stress, within TOL as above
//   stiffness-plane-as NAME TOL  this two-dimensional model is NAME.inp in
//                        its X-Y plane, as for plane-as: the stiffness
//                        matrix file holds as many matrices as NAME's, each
//                        entry (i, j) here equal to NAME's entry of the same
//                        components (X, Y, rotation about Z) within TOL
//                        times sqrt(|K(i,i) K(j,j)|); and in NAME's every
//                        coupling between a component of the plane and one
//                        out of it (Z, rotations about X and Y) is zero
//                        within TOL times that scale of NAME's
//
// The pile-top values of the second report, per pile: 6 displacements and
// rotations, 6 reactions (forces, then moments) in the structure axes, and
// the stress; in two dimensions the displacements X, Y and the rotation,
// the forces X, Y and the moment, and the stress.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/platform.h"
#include "testutil.h"

namespace korva {
namespace {

using test::read_file;
using test::read_lines;
using test::run_file;

// Names.dat records of the reports that the checks read.
constexpr int ECHO_REC = 6, RESULTS_REC = 7, SUMMARY_REC = 8, PLOT_REC = 9, RUNTIME_REC = 10, STATUS_REC = 11,
              REPORT2_REC = 12, CURVES_REC = 14, STIFFNESS_REC = 20, AXIAL_DIST_REC = 23, EXPORT_REC = 24,
              NODE_TZ_REC = 28;

// ---- the check file ----

struct Check {
  int line = 0;                     // line of the check file
  std::vector<std::string> words;   // the keyword, then its arguments (quotes removed)
  std::string where;                // "NAME.check:LINE"
  double number(std::size_t k) const { return std::strtod(words.at(k).c_str(), nullptr); }
  int integer(std::size_t k) const { return std::atoi(words.at(k).c_str()); }
};

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  std::size_t k = 0;
  while (k < line.size()) {
    if (line[k] == ' ' || line[k] == '\t') {
      ++k;
    } else if (line[k] == '#') {
      break;
    } else if (line[k] == '"') {
      const std::size_t end = line.find('"', k + 1);
      out.push_back(line.substr(k + 1, end == std::string::npos ? std::string::npos : end - k - 1));
      k = end == std::string::npos ? line.size() : end + 1;
    } else {
      std::size_t end = line.find_first_of(" \t", k);
      if (end == std::string::npos) end = line.size();
      out.push_back(line.substr(k, end - k));
      k = end;
    }
  }
  return out;
}

std::vector<Check> read_checks(const std::filesystem::path& path) {
  std::vector<Check> out;
  int n = 0;
  for (const std::string& line : read_lines(path.string())) {
    ++n;
    std::vector<std::string> w = words_of(line);
    if (!w.empty()) out.push_back({n, w, path.filename().string() + ":" + std::to_string(n)});
  }
  return out;
}

// ---- the run and its second report ----

// The input with every load case and combination asking for `threads`
// threads (the third value of their first control record).
std::string with_threads(std::string text, int threads) {
  const std::string from = "\n 0 0 0 1 0 100 100";
  const std::string to = "\n 0 0 " + std::to_string(threads) + " 1 0 100 100";
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
    text.replace(at, from.size(), to);
  return text;
}

// The input with every load case and combination applied in load steps of
// `increment`: the third value of the record after their first control
// record (seven integers: 0 0 threads static cycles iterations iterations).
std::string with_increment(const std::string& text, const std::string& increment) {
  std::vector<std::string> lines = test::split_lines(text);
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    std::istringstream first(lines[k]);
    std::vector<std::string> w;
    for (std::string item; first >> item;) w.push_back(item);
    const bool control = w.size() == 7 && w[0] == "0" && w[1] == "0" &&
                         std::all_of(w.begin(), w.end(), [](const std::string& v) {
                           return v.find_first_not_of("0123456789") == std::string::npos;
                         });
    if (!control) continue;
    std::istringstream second(lines[k + 1]);
    std::vector<std::string> v;
    for (std::string item; second >> item;) v.push_back(item);
    if (v.size() != 4) continue;
    v[2] = increment;
    lines[k + 1] = " " + v[0] + " " + v[1] + " " + v[2] + " " + v[3];
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string item;
  while (in >> item) v.push_back(std::strtod(item.c_str(), nullptr));
  return v;
}

// One analysis as the second report file gives it.
struct Analysis {
  std::string heading;
  std::vector<double> load;                // equivalent load at the origin (6, or 3)
  std::vector<double> disp;                // cap displacement at the origin (6, or 3)
  std::map<int, std::vector<double>> top;  // pile -> 13 (or 7) pile-top values
  std::vector<double> passive;             // embedded cap: load along Y (, along Z), position
};

std::vector<Analysis> analyses(const std::vector<std::string>& report2) {
  std::vector<Analysis> out;
  Analysis* current = nullptr;
  int pile = 0;
  for (std::size_t k = 0; k < report2.size(); ++k) {
    const std::string& l = report2[k];
    if (l.rfind("LOAD CASE :", 0) == 0 || l.rfind("LOAD COMB. :", 0) == 0) {
      out.push_back({l, {}, {}, {}, {}});
      current = &out.back();
    } else if (l.rfind("LOAD CASE ENV", 0) == 0 || l.rfind("LOAD COMB. ENV", 0) == 0) {
      current = nullptr;  // envelopes are not analyses
    } else if (current != nullptr && k + 1 < report2.size()) {
      if (l == "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") current->load = numbers(report2[k + 1]);
      if (l == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") current->disp = numbers(report2[k + 1]);
      if (l == "* PASSIVE RESISTANCE IN PILE CAP *") current->passive = numbers(report2[k + 1]);
      if (l.rfind("* PILE GROUP *", 0) == 0) pile = std::atoi(l.c_str() + 14);
      if (l == "       * PILE TOP DISP. AND REACT. GLOBAL") current->top[pile] = numbers(report2[k + 1]);
    }
  }
  return out;
}

struct CaseRun {
  std::unique_ptr<test::InputRun> run;
  std::vector<Analysis> results;
  std::string file(int rec) const { return read_file(run_file(run->dir, rec)); }
};

CaseRun run_case(const std::string& text) {
  CaseRun r;
  r.run = std::make_unique<test::InputRun>(text);
  r.results = analyses(read_lines(run_file(r.run->dir, REPORT2_REC)));
  return r;
}

// The lines of a report without those that state the time or the thread use.
std::string without_timing(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("Execution Time") != std::string::npos || line.find("Number Processors") != std::string::npos ||
        line.find("processing :") != std::string::npos)
      continue;
    out += line + "\n";
  }
  return out;
}

int report_record(const std::string& name) {
  const std::map<std::string, int> records = {
      {"results", RESULTS_REC}, {"summary", SUMMARY_REC}, {"status", STATUS_REC},
      {"report2", REPORT2_REC}, {"runtime", RUNTIME_REC}, {"echo", ECHO_REC},
      {"plot", PLOT_REC},       {"export", EXPORT_REC},   {"curves", CURVES_REC}};
  const auto it = records.find(name);
  return it == records.end() ? 0 : it->second;
}

// The lines of a report named as a check names it: a Names.dat report, or a
// file of the working directory that the run writes by a name of its own.
std::vector<std::string> report_lines(const CaseRun& r, const std::string& name) {
  const int rec = report_record(name);
  if (rec > 0) return test::split_lines(r.file(rec));
  if (name.find('/') != std::string::npos) return {};
  return read_lines(r.run->dir.file(name));
}

// The numbers of a line when it holds only numbers, else nothing.
bool only_numbers(const std::string& line, std::vector<double>& out) {
  out.clear();
  std::istringstream in(line);
  for (std::string item; in >> item;) {
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    if (end != item.c_str() + item.size()) return false;
    out.push_back(v);
  }
  return !out.empty();
}

void check_row(const CaseRun& r, const Check& c) {
  const double tol = c.number(2);
  std::vector<double> want;
  for (std::size_t k = 3; k < c.words.size(); ++k) want.push_back(c.number(k));
  std::vector<double> v;
  for (const std::string& line : report_lines(r, c.words[1])) {
    if (!only_numbers(line, v) || v.size() != want.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < v.size() && same; ++k) same = std::abs(v[k] - want[k]) <= tol * std::abs(want[k]);
    if (same) return;
  }
  ADD_FAILURE() << c.words[1] << " holds no line of these numbers";
}

void check_rows_sum(const CaseRun& r, const Check& c) {
  const std::string& prefix = c.words[2];
  const int first = c.integer(3), n = c.integer(4), k = c.integer(5);
  const double want = c.number(6), tol = c.number(7);
  double sum = 0.0;
  int row = 0, summed = 0;
  std::vector<double> v;
  for (const std::string& line : report_lines(r, c.words[1])) {
    if (line.rfind(prefix, 0) != 0) continue;
    ++row;
    if (row < first || row >= first + n) continue;
    ASSERT_TRUE(only_numbers(line.substr(prefix.size()), v) && k >= 1 && std::size_t(k) <= v.size())
        << c.words[1] << ": " << line;
    sum += v[std::size_t(k - 1)];
    ++summed;
  }
  ASSERT_EQ(summed, n) << c.words[1] << ": lines beginning with \"" << prefix << "\"";
  EXPECT_NEAR(sum, want, tol * std::abs(want));
}

// The head coordinates of each pile, and the piles its row stands for.
using Heads = std::map<int, std::array<double, 4>>;

// Sum of the pile-top reactions carried to the cap origin: the forces, and
// the moments plus the moment of each force about the origin (r x F). In
// two dimensions the forces X, Y and the moment about Z, each row's times
// the piles it stands for.
std::array<double, 6> group_force(const Analysis& a, const Heads& heads) {
  std::array<double, 6> s{};
  if (a.load.size() == 3) {
    for (const auto& [p, v] : a.top) {
      const auto& r = heads.at(p);
      const double fx = r[3] * v[3], fy = r[3] * v[4];
      s[0] += fx;
      s[1] += fy;
      s[2] += r[3] * v[5] + r[0] * fy - r[1] * fx;
    }
    return s;
  }
  for (const auto& [p, v] : a.top) {
    const auto& r = heads.at(p);
    const double fx = v[6], fy = v[7], fz = v[8];
    s[0] += fx;
    s[1] += fy;
    s[2] += fz;
    s[3] += v[9] + r[1] * fz - r[2] * fy;
    s[4] += v[10] + r[2] * fx - r[0] * fz;
    s[5] += v[11] + r[0] * fy - r[1] * fx;
  }
  return s;
}

// ---- the checks ----

const Analysis* analysis(const CaseRun& r, const Check& c, std::size_t k) {
  const int a = c.integer(k);
  if (a < 1 || std::size_t(a) > r.results.size()) {
    ADD_FAILURE() << c.where << ": the run has " << r.results.size() << " analyses, not " << a;
    return nullptr;
  }
  return &r.results[std::size_t(a - 1)];
}

// Value K (item 3, 1 .. 13) of pile P (item 2) in analysis A (item 1) of a
// "range" or "top" check, or nullptr with a failure when the reports lack it.
const double* top_value(const CaseRun& r, const Check& c) {
  const Analysis* a = analysis(r, c, 1);
  const int p = c.integer(2);
  const std::size_t k = std::size_t(c.integer(3));
  if (k < 1 || k > 13) {
    ADD_FAILURE() << c.where << ": value " << k << " is not one of 1 .. 13";
    return nullptr;
  }
  if (a == nullptr) return nullptr;
  if (a->top.count(p) != 1 || a->top.at(p).size() < k) {
    ADD_FAILURE() << c.where << ": pile " << p << " has no value " << k;
    return nullptr;
  }
  return &a->top.at(p)[k - 1];
}

// The passive resistance of an embedded cap as its size (the Y and Z parts
// combined; in two dimensions the horizontal load) and position; false when
// the analysis reports none.
bool passive_of(const Analysis& a, double& size, double& position) {
  const std::vector<double>& v = a.passive;
  if (v.size() != 2 && v.size() != 3) return false;
  size = v.size() == 3 ? std::hypot(v[0], v[1]) : std::abs(v[0]);
  position = v.back();
  return true;
}

void check_equilibrium(const CaseRun& r, const Check& c, const Heads& heads) {
  const double tol = c.number(1);
  double lever = 0.0;
  for (const auto& [p, h] : heads) lever = std::max(lever, std::hypot(h[0], h[1], h[2]));
  for (const Analysis& a : r.results) {
    SCOPED_TRACE(c.where + " " + a.heading);
    const std::size_t n = a.load.size();
    ASSERT_TRUE(n == 6 || n == 3);
    const std::size_t forces = n == 6 ? 3 : 2;  // the moments follow the forces
    ASSERT_EQ(a.top.size(), heads.size());
    for (const auto& [p, v] : a.top) ASSERT_TRUE(heads.count(p) == 1 && v.size() >= 2 * n) << "pile " << p;
    auto f = group_force(a, heads);
    double pmax = 0.0, mmax = 0.0;
    for (std::size_t k = 0; k < n; ++k) (k < forces ? pmax : mmax) = std::max(k < forces ? pmax : mmax, std::abs(a.load[k]));
    double arm = lever;
    double size = 0.0, position = 0.0;
    if (passive_of(a, size, position)) {
      // The soil in front of the cap takes the passive load along Y (and
      // Z), on a line at height `position` above the origin: its moment
      // about the origin is r x H with r = (position, 0, 0).
      const double hy = a.passive[0], hz = n == 6 ? a.passive[1] : 0.0;
      f[1] += hy;
      if (n == 6) {
        f[2] += hz;
        f[4] += -position * hz;
        f[5] += position * hy;
      } else {
        f[2] += position * hy;
      }
      pmax = std::max(pmax, size);
      arm = std::max(arm, std::abs(position));
    }
    mmax += pmax * arm;
    for (std::size_t k = 0; k < forces; ++k) EXPECT_NEAR(f[k], a.load[k], tol * pmax) << "force " << k + 1;
    for (std::size_t k = forces; k < n; ++k) EXPECT_NEAR(f[k], a.load[k], tol * mmax) << "moment " << k - forces + 1;
  }
}

void check_opposite(const CaseRun& r, const Check& c) {
  const Analysis* a = analysis(r, c, 1);
  const Analysis* b = analysis(r, c, 2);
  if (a == nullptr || b == nullptr) return;
  const double tol = c.number(3);
  ASSERT_EQ(a->disp.size(), 6u) << c.where << ": a three-dimensional analysis";
  ASSERT_EQ(b->disp.size(), 6u);
  ASSERT_EQ(a->top.size(), b->top.size());
  // Kinds: translations, rotations, forces, moments, 3 values each.
  const std::size_t n = 3;
  const auto kind_scale = [&](const std::vector<double>& v, std::size_t k, double& s) {
    for (std::size_t i = k * n; i < (k + 1) * n && i < v.size(); ++i) s = std::max(s, std::abs(v[i]));
  };
  double dscale[2] = {}, tscale[4] = {};
  for (std::size_t k = 0; k < 2; ++k) kind_scale(a->disp, k, dscale[k]);
  for (const auto& [p, v] : a->top)
    for (std::size_t k = 0; k < 4; ++k) kind_scale(v, k, tscale[k]);
  // A cap that only twists translates by rounding: its translations are
  // measured against the movement of the heads.
  for (std::size_t k = 0; k < 2; ++k) dscale[k] = std::max(dscale[k], tscale[k]);
  for (std::size_t i = 0; i < a->disp.size(); ++i)
    EXPECT_NEAR(b->disp[i], -a->disp[i], tol * dscale[i / n]) << c.where << ": cap displacement " << i + 1;
  for (const auto& [p, v] : a->top) {
    ASSERT_EQ(b->top.count(p), 1u) << c.where << ": pile " << p;
    const std::vector<double>& w = b->top.at(p);
    ASSERT_EQ(w.size(), v.size());
    for (std::size_t i = 0; i < 4 * n; ++i)
      EXPECT_NEAR(w[i], -v[i], tol * tscale[i / n]) << c.where << ": pile " << p << ", value " << i + 1;
    EXPECT_NEAR(w[4 * n], v[4 * n], tol * std::abs(v[4 * n])) << c.where << ": pile " << p << ", stress";
  }
}

void check_mirror(const CaseRun& r, const Check& c) {
  const Analysis* a = analysis(r, c, 1);
  if (a == nullptr) return;
  const int p = c.integer(2), q = c.integer(3);
  const double tol = c.number(4);
  ASSERT_TRUE(a->top.count(p) == 1 && a->top.count(q) == 1) << c.where << ": piles " << p << " and " << q;
  const bool plane = a->load.size() == 3;
  const std::size_t m = plane ? 7 : 13;
  const double mirror3[13] = {1, 1, -1, -1, -1, 1, 1, 1, -1, -1, -1, 1, 1};
  const double mirror2[7] = {1, -1, -1, 1, -1, -1, 1};
  const double* mirror = plane ? mirror2 : mirror3;
  double scale[13] = {};
  for (const auto& [n, v] : a->top)
    for (std::size_t k = 0; k < m && k < v.size(); ++k) scale[k] = std::max(scale[k], std::abs(v[k]));
  const auto& u = a->top.at(p);
  const auto& w = a->top.at(q);
  ASSERT_TRUE(u.size() >= m && w.size() >= m) << c.where;
  for (std::size_t k = 0; k < m; ++k) {
    EXPECT_NEAR(u[k], mirror[k] * w[k], tol * scale[k] + 1.0e-12)
        << c.where << ": piles " << p << " and " << q << ", value " << k + 1;
  }
}

void check_load(const CaseRun& r, const Check& c) {
  const Analysis* a = analysis(r, c, 1);
  if (a == nullptr) return;
  const std::size_t n = c.words.size() - 3;
  ASSERT_EQ(a->load.size(), n) << c.where;
  double expected[6], largest = 0.0;
  for (std::size_t k = 0; k < n; ++k) largest = std::max(largest, std::abs(expected[k] = c.number(2 + k)));
  const double tol = c.number(2 + n) * largest;
  for (std::size_t k = 0; k < n; ++k) EXPECT_NEAR(a->load[k], expected[k], tol) << c.where << ": component " << k + 1;
}

// Calls f(mine, theirs) for each analysis of this run and the other's, under
// its heading, once both runs are seen to end alike with as many analyses.
template <class F>
void each_analysis_pair(const CaseRun& r, const CaseRun& other, F f) {
  ASSERT_EQ(other.run->status, r.run->status);
  ASSERT_EQ(other.results.size(), r.results.size());
  for (std::size_t a = 0; a < r.results.size(); ++a) {
    SCOPED_TRACE(r.results[a].heading);
    f(r.results[a], other.results[a]);
  }
}

// The cap solutions of two runs agree: analysis by analysis, the pile-top
// translations and rotations, each within tol times the largest magnitude
// of its kind (translations or rotations) over the piles of the analysis.
void check_same_answer(const CaseRun& r, const CaseRun& other, double tol) {
  ASSERT_EQ(other.run->status, r.run->status);
  ASSERT_EQ(other.results.size(), r.results.size());
  for (std::size_t a = 0; a < r.results.size(); ++a) {
    const auto& mine = r.results[a].top;
    const auto& theirs = other.results[a].top;
    ASSERT_EQ(theirs.size(), mine.size()) << r.results[a].heading;
    double largest[2] = {};
    for (const auto& [p, v] : mine)
      for (std::size_t k = 0; k < 6 && k < v.size(); ++k) largest[k / 3] = std::max(largest[k / 3], std::abs(v[k]));
    for (const auto& [p, v] : mine) {
      ASSERT_EQ(theirs.count(p), 1u) << "pile " << p;
      const auto& w = theirs.at(p);
      ASSERT_TRUE(v.size() >= 6 && w.size() >= 6) << "pile " << p;
      for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(w[k], v[k], tol * largest[k / 3] + 1.0e-12) << r.results[a].heading << ", pile " << p << ", value " << k + 1;
    }
    const auto& pm = r.results[a].passive;
    const auto& pt = other.results[a].passive;
    ASSERT_EQ(pt.size(), pm.size()) << r.results[a].heading << ": the passive resistance of the cap";
    double pl = 0.0;
    for (double v : pm) pl = std::max(pl, std::abs(v));
    for (std::size_t k = 0; k < pm.size(); ++k)
      EXPECT_NEAR(pt[k], pm[k], tol * pl + 1.0e-12) << r.results[a].heading << ", passive value " << k + 1;
  }
}

// The status lines of a run's cases, in order.
std::vector<std::string> status_lines(const CaseRun& r) {
  std::vector<std::string> out;
  for (const std::string& l : test::split_lines(r.file(STATUS_REC)))
    if (l.find(" ANALYSIS COMPLETED") != std::string::npos || l.find(" SOLUTION AT ") != std::string::npos ||
        l.find(" NO CONVERGENCE") != std::string::npos)
      out.push_back(l);
  return out;
}

// "same-state-as": every case ends with the same status line, and every
// pile top has the same translations, rotations, forces and moments, each
// within TOL times the largest of its kind here.
void check_same_state(const CaseRun& r, const CaseRun& other, double tol) {
  ASSERT_EQ(other.run->status, r.run->status);
  EXPECT_EQ(status_lines(other), status_lines(r));
  ASSERT_EQ(other.results.size(), r.results.size());
  for (std::size_t a = 0; a < r.results.size(); ++a) {
    const auto& mine = r.results[a].top;
    const auto& theirs = other.results[a].top;
    ASSERT_EQ(theirs.size(), mine.size()) << r.results[a].heading;
    // The kind of each value: translations, rotations, forces, moments (3D:
    // three of each; 2D: X and Y, the rotation, X and Y, the moment).
    const bool plane = !mine.empty() && mine.begin()->second.size() == 7;
    const std::vector<int> kind = plane ? std::vector<int>{0, 0, 1, 2, 2, 3}
                                        : std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    double largest[4] = {};
    for (const auto& [p, v] : mine)
      for (std::size_t k = 0; k < kind.size() && k < v.size(); ++k)
        largest[kind[k]] = std::max(largest[kind[k]], std::abs(v[k]));
    for (const auto& [p, v] : mine) {
      ASSERT_EQ(theirs.count(p), 1u) << "pile " << p;
      const auto& w = theirs.at(p);
      ASSERT_TRUE(v.size() >= kind.size() && w.size() >= kind.size()) << "pile " << p;
      for (std::size_t k = 0; k < kind.size(); ++k)
        EXPECT_NEAR(w[k], v[k], tol * largest[kind[k]] + 1.0e-12)
            << r.results[a].heading << ", pile " << p << ", value " << k + 1;
    }
  }
}

// "same-translations-as": the translations of the cap and of every pile top.
void check_same_translations(const CaseRun& r, const CaseRun& other, double tol) {
  ASSERT_EQ(other.run->status, r.run->status);
  ASSERT_EQ(other.results.size(), r.results.size());
  for (std::size_t a = 0; a < r.results.size(); ++a) {
    const Analysis& mine = r.results[a];
    const Analysis& theirs = other.results[a];
    const std::size_t n = mine.disp.size() == 3 ? 2 : 3;  // translations of a vector
    const auto compare = [&](const std::vector<double>& v, const std::vector<double>& w, double largest,
                             const std::string& what) {
      ASSERT_TRUE(v.size() >= n && w.size() >= n) << mine.heading << ", " << what;
      for (std::size_t k = 0; k < n; ++k)
        EXPECT_NEAR(w[k], v[k], tol * largest + 1.0e-12) << mine.heading << ", " << what << ", value " << k + 1;
    };
    double cap = 0.0;
    for (std::size_t k = 0; k < n && k < mine.disp.size(); ++k) cap = std::max(cap, std::abs(mine.disp[k]));
    compare(mine.disp, theirs.disp, cap, "the cap at the origin");
    ASSERT_EQ(theirs.top.size(), mine.top.size()) << mine.heading;
    double top = 0.0;
    for (const auto& [p, v] : mine.top)
      for (std::size_t k = 0; k < n && k < v.size(); ++k) top = std::max(top, std::abs(v[k]));
    for (const auto& [p, v] : mine.top) {
      ASSERT_EQ(theirs.top.count(p), 1u) << "pile " << p;
      compare(v, theirs.top.at(p), top, "pile " + std::to_string(p));
    }
  }
}

// "passive-along-movement": the passive load's horizontal parts point the
// way the cap moves, with the load's size: (Y, Z) = size (uY, uZ) / |u|.
void check_passive_along_movement(const Analysis& a, double tol) {
  double size = 0.0, position = 0.0;
  ASSERT_TRUE(passive_of(a, size, position)) << a.heading << ": no passive resistance";
  const std::size_t parts = a.passive.size() - 1;
  ASSERT_GE(a.disp.size(), 1 + parts) << a.heading;
  const double u = parts == 2 ? std::hypot(a.disp[1], a.disp[2]) : std::abs(a.disp[1]);
  ASSERT_GT(u, 0.0) << a.heading << ": the cap does not move sideways";
  ASSERT_GT(size, 0.0) << a.heading << ": no passive load";
  for (std::size_t k = 0; k < parts; ++k)
    EXPECT_NEAR(a.passive[k], size * a.disp[1 + k] / u, tol * size) << a.heading << ", passive part " << k + 1;
}

// "turned-by": NAME is this model turned by `degrees` about X. Each triple
// of the cap displacement (translations, rotations) and of the pile-top
// values (translations, rotations, forces, moments) here is NAME's with its
// Y and Z parts turned back; X and the stress are the same.
void check_turned_by(const CaseRun& r, const CaseRun& other, double degrees, double tol) {
  const double t = degrees * std::acos(-1.0) / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  // Here (y, z) = R(-t) (y', z') there.
  const auto back = [c, s](const std::vector<double>& w, std::size_t at, double& y, double& z) {
    y = c * w[at] + s * w[at + 1];
    z = -s * w[at] + c * w[at + 1];
  };
  each_analysis_pair(r, other, [&back, tol](const Analysis& mine, const Analysis& theirs) {
    ASSERT_EQ(theirs.top.size(), mine.top.size());
    // The triples compared and their kinds: of the cap displacement (6
    // values), then of each pile (13 values, the stress last).
    const auto compare = [&](const std::vector<double>& v, const std::vector<double>& w, std::size_t triples,
                             const std::string& what) {
      ASSERT_TRUE(v.size() >= 3 * triples && w.size() >= 3 * triples) << what;
      double largest[4] = {};
      for (std::size_t i = 0; i < 3 * triples; ++i) largest[i / 3] = std::max(largest[i / 3], std::abs(v[i]));
      for (std::size_t k = 0; k < triples; ++k) {
        double y = 0.0, z = 0.0;
        back(w, 3 * k + 1, y, z);
        const double want[3] = {w[3 * k], y, z};
        for (std::size_t i = 0; i < 3; ++i)
          EXPECT_NEAR(v[3 * k + i], want[i], tol * largest[k] + 1.0e-12) << what << ", value " << 3 * k + i + 1;
      }
    };
    compare(mine.disp, theirs.disp, 2, "cap displacement");
    for (const auto& [p, v] : mine.top) {
      ASSERT_EQ(theirs.top.count(p), 1u) << "pile " << p;
      const auto& w = theirs.top.at(p);
      compare(v, w, 4, "pile " + std::to_string(p));
      ASSERT_TRUE(v.size() >= 13 && w.size() >= 13);
      EXPECT_NEAR(v[12], w[12], tol * std::abs(v[12]) + 1.0e-12) << "pile " << p << ", stress";
    }
    double size = 0.0, position = 0.0, size_there = 0.0, position_there = 0.0;
    const bool here = passive_of(mine, size, position), there = passive_of(theirs, size_there, position_there);
    ASSERT_EQ(here, there) << "the passive resistance of the cap";
    if (!here) return;
    EXPECT_NEAR(size, size_there, tol * size + 1.0e-12) << "size of the passive resistance";
    EXPECT_NEAR(position, position_there, tol * std::abs(position) + 1.0e-12) << "its position";
  });
}

// Where a value of one run stands in another's: value k of this run is
// sign x value `at` of the other. Kinds, for the tolerance: 0 translations,
// 1 rotations, 2 forces, 3 moments, 4 stress.
struct ValueMap {
  std::size_t at;
  double sign;
  int kind;
};

// The turn of "turned": X and the stress the same, Y here = -Z there, Z
// here = Y there, in each of the four triples.
std::vector<ValueMap> quarter_turn() {
  std::vector<ValueMap> m;
  for (std::size_t k = 0; k < 12; ++k) {
    const std::size_t axis = k % 3;
    const int kind = int(k / 3);
    if (axis == 0) m.push_back({k, 1.0, kind});
    if (axis == 1) m.push_back({k + 1, -1.0, kind});
    if (axis == 2) m.push_back({k - 1, 1.0, kind});
  }
  m.push_back({12, 1.0, 4});
  return m;
}

// The plane of "plane-as": X, Y and the rotation, the forces X, Y and the
// moment about Z, and the stress of the three-dimensional values.
std::vector<ValueMap> plane_of_3d() {
  return {{0, 1.0, 0}, {1, 1.0, 0}, {5, 1.0, 1}, {6, 1.0, 2}, {7, 1.0, 2}, {11, 1.0, 3}, {12, 1.0, 4}};
}

// Analysis by analysis, the cap displacement and the pile-top values of
// this run equal the other's through the map (the cap displacement through
// its first entries); pile p here is pile k (p - 1) + j there, j = 1 .. k,
// with k the ratio of the pile counts.
void check_mapped_answer(const CaseRun& r, const CaseRun& other, const std::vector<ValueMap>& map,
                         double tol) {
  each_analysis_pair(r, other, [&map, tol](const Analysis& mine, const Analysis& theirs) {
    ASSERT_EQ(theirs.heading, mine.heading);
    ASSERT_FALSE(mine.top.empty());
    ASSERT_EQ(theirs.top.size() % mine.top.size(), 0u);
    const int k = int(theirs.top.size() / mine.top.size());
    double largest[5] = {};
    for (const auto& [p, v] : mine.top) {
      ASSERT_GE(v.size(), map.size()) << "pile " << p;
      for (std::size_t i = 0; i < map.size(); ++i)
        largest[map[i].kind] = std::max(largest[map[i].kind], std::abs(v[i]));
    }
    for (const auto& [p, v] : mine.top) {
      for (int j = 1; j <= k; ++j) {
        const int q = k * (p - 1) + j;
        ASSERT_EQ(theirs.top.count(q), 1u) << "pile " << q;
        const auto& w = theirs.top.at(q);
        for (std::size_t i = 0; i < map.size(); ++i) {
          ASSERT_LT(map[i].at, w.size());
          EXPECT_NEAR(v[i], map[i].sign * w[map[i].at], tol * largest[map[i].kind] + 1.0e-12)
              << "pile " << p << " (there " << q << "), value " << i + 1;
        }
      }
    }
    // The cap: translations and rotations as the piles' first values.
    double cap[2] = {};
    for (std::size_t i = 0; i < mine.disp.size() && i < map.size(); ++i)
      cap[map[i].kind] = std::max(cap[map[i].kind], std::abs(mine.disp[i]));
    for (std::size_t i = 0; i < mine.disp.size() && i < map.size(); ++i) {
      ASSERT_LT(map[i].at, theirs.disp.size());
      EXPECT_NEAR(mine.disp[i], map[i].sign * theirs.disp[map[i].at], tol * cap[map[i].kind] + 1.0e-12)
          << "cap displacement " << i + 1;
    }
  });
}

// The matrices of the stiffness matrix file, in order: the rows of numbers
// under each heading.
using Matrix = std::vector<std::vector<double>>;
std::vector<Matrix> stiffness_matrices(const CaseRun& r) {
  std::vector<Matrix> out;
  for (const std::string& l : test::split_lines(r.file(STIFFNESS_REC))) {
    if (l.find("* EQV. STIFFNESS MATRIX AT ORIGIN *") != std::string::npos) {
      out.emplace_back();
      continue;
    }
    std::istringstream in(l);
    std::vector<double> row;
    for (double v; in >> v;) row.push_back(v);
    if (!out.empty() && !row.empty()) out.back().push_back(row);
  }
  return out;
}

// "stiffness-plane-as": the plane's matrices are the three-dimensional
// ones' X, Y and about-Z components, and those have no coupling with the
// components out of the plane.
void check_plane_stiffness(const CaseRun& r, const CaseRun& other, double tol) {
  const std::vector<Matrix> mine = stiffness_matrices(r), theirs = stiffness_matrices(other);
  ASSERT_FALSE(mine.empty());
  ASSERT_EQ(theirs.size(), mine.size());
  constexpr std::size_t plane[3] = {0, 1, 5}, out_of_plane[3] = {2, 3, 4};
  for (std::size_t m = 0; m < mine.size(); ++m) {
    const Matrix& K = mine[m];
    const Matrix& L = theirs[m];
    ASSERT_EQ(K.size(), 3u) << "matrix " << m + 1;
    ASSERT_EQ(L.size(), 6u) << "matrix " << m + 1;
    for (std::size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(K[i].size(), 3u);
      ASSERT_EQ(L[i].size(), 6u);
    }
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) {
        const double scale = std::sqrt(std::abs(K[i][i] * K[j][j]));
        EXPECT_NEAR(K[i][j], L[plane[i]][plane[j]], tol * scale)
            << "matrix " << m + 1 << ", entry " << i + 1 << ", " << j + 1;
        const std::size_t a = plane[i], b = out_of_plane[j];
        EXPECT_NEAR(L[a][b], 0.0, tol * std::sqrt(std::abs(L[a][a] * L[b][b])))
            << "matrix " << m + 1 << " there, entry " << a + 1 << ", " << b + 1;
      }
    }
  }
}

// The Newton iterations of the cap over all load steps: the iteration lines
// of the runtime file.
int cap_iterations(const CaseRun& r) {
  int n = 0;
  for (const std::string& l : test::split_lines(r.file(RUNTIME_REC)))
    if (l.rfind("     ITERATION ", 0) == 0) ++n;
  return n;
}

// The moment at axial force P from the points (L, M) of a
// "capacity-at-axial-force" check (items 4 on): linear between the two
// points whose loads bracket P, the end points' moments beyond them.
double moment_at_axial_force(const Check& c, double P) {
  std::vector<std::pair<double, double>> points;
  for (std::size_t k = 4; k + 1 < c.words.size(); k += 2) points.emplace_back(c.number(k), c.number(k + 1));
  if (P <= points.front().first) return points.front().second;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const auto [L0, M0] = points[k - 1];
    const auto [L1, M1] = points[k];
    if (P <= L1) return M0 + (P - L0) * (M1 - M0) / (L1 - L0);
  }
  return points.back().second;
}

void check_capacity_at_axial_force(const CaseRun& r, const Check& c) {
  const Analysis* a = analysis(r, c, 1);
  const std::size_t k = std::size_t(c.integer(2));
  ASSERT_TRUE(k >= 1 && k <= 13);
  if (a == nullptr) return;
  ASSERT_FALSE(a->top.empty());
  for (const auto& [p, v] : a->top) {
    ASSERT_GE(v.size(), std::max<std::size_t>(k, 7)) << "pile " << p;
    const double want = moment_at_axial_force(c, v[6]);
    EXPECT_NEAR(v[k - 1], want, c.number(3) * std::abs(want)) << "pile " << p << ", axial force " << v[6];
  }
}

void run_checks(const std::filesystem::path& check_file) {
  std::filesystem::path input = check_file;
  input.replace_extension(".inp");
  const std::vector<Check> checks = read_checks(check_file);
  std::string text = read_file(input.string());
  ASSERT_FALSE(text.empty()) << input;

  int threads = -1;
  for (const Check& c : checks)
    if (c.words[0] == "threads") threads = c.integer(1);
  if (threads >= 0) text = with_threads(text, threads);
  for (const Check& c : checks)
    if (c.words[0] == "increment" && c.words.size() == 2) text = with_increment(text, c.words[1]);
  const CaseRun r = run_case(text);
  const auto beside = [&input](const std::string& name) {
    return read_file((input.parent_path() / (name + ".inp")).string());
  };

  Heads heads;
  for (const Check& c : checks) {
    const std::string& what = c.words[0];
    const std::size_t n = c.words.size();
    SCOPED_TRACE(c.where);
    if ((what == "threads" || what == "increment") && n == 2) {
    } else if (what == "status" && n == 2) {
      EXPECT_EQ(r.run->status, c.integer(1));
    } else if (what == "end-message" && n == 2) {
      const auto end = r.run->end_message();
      ASSERT_FALSE(end.empty());
      EXPECT_EQ(end.at(0), c.words[1]);
    } else if (what == "count" && n == 4) {
      const auto lines = report_lines(r, c.words[1]);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), c.words[2]), c.integer(3)) << "\"" << c.words[2] << "\"";
    } else if (what == "row" && n >= 4) {
      check_row(r, c);
    } else if (what == "rows-sum" && n == 8) {
      check_rows_sum(r, c);
    } else if (what == "analyses") {
      std::vector<std::string> headings;
      for (const Analysis& a : r.results) headings.push_back(a.heading);
      EXPECT_EQ(headings, std::vector<std::string>(c.words.begin() + 1, c.words.end()));
    } else if (what == "load" && (n == 9 || n == 6)) {
      check_load(r, c);
    } else if (what == "displacement-zero" && n == 4) {
      const Analysis* a = analysis(r, c, 1);
      const std::size_t k = std::size_t(c.integer(2));
      if (a != nullptr) {
        ASSERT_TRUE(k >= 1 && k <= a->disp.size());
        EXPECT_NEAR(a->disp[k - 1], 0.0, c.number(3)) << "component " << k;
      }
    } else if (what == "head" && (n == 5 || n == 6)) {
      heads[c.integer(1)] = {c.number(2), c.number(3), c.number(4), n == 6 ? c.number(5) : 1.0};
    } else if (what == "equilibrium" && n == 2) {
      check_equilibrium(r, c, heads);
    } else if (what == "mirror" && n == 5) {
      check_mirror(r, c);
    } else if (what == "opposite" && n == 4) {
      check_opposite(r, c);
    } else if (what == "positive" && n == 3) {
      const Analysis* a = analysis(r, c, 1);
      const std::size_t k = std::size_t(c.integer(2));
      ASSERT_TRUE(k >= 1 && k <= 13);
      if (a != nullptr) {
        for (const auto& [p, v] : a->top) {
          ASSERT_LE(k, v.size()) << "pile " << p;
          EXPECT_GT(v[k - 1], 0.0) << "pile " << p;
        }
      }
    } else if (what == "range" && n == 6) {
      if (const double* v = top_value(r, c)) {
        EXPECT_GE(*v, c.number(4)) << "pile " << c.integer(2) << ", value " << c.integer(3);
        EXPECT_LE(*v, c.number(5)) << "pile " << c.integer(2) << ", value " << c.integer(3);
      }
    } else if (what == "same-reports-with-threads" && n == 2) {
      const CaseRun other = run_case(with_threads(read_file(input.string()), c.integer(1)));
      ASSERT_EQ(other.run->status, r.run->status);
      for (int rec : {RESULTS_REC, SUMMARY_REC, REPORT2_REC, STATUS_REC, ECHO_REC, RUNTIME_REC}) {
        EXPECT_EQ(without_timing(other.file(rec)), without_timing(r.file(rec))) << "Names.dat record " << rec;
      }
    } else if (what == "same-reports-as" && n == 2) {
      const std::string text = beside(c.words[1]);
      ASSERT_FALSE(text.empty()) << c.words[1] << ".inp";
      const CaseRun other = run_case(text);
      ASSERT_EQ(other.run->status, r.run->status);
      for (int rec : {RESULTS_REC, SUMMARY_REC, REPORT2_REC, STATUS_REC, RUNTIME_REC}) {
        EXPECT_EQ(without_timing(other.file(rec)), without_timing(r.file(rec))) << "Names.dat record " << rec;
      }
    } else if (what == "same-curves-as" && n == 2) {
      const std::string text = beside(c.words[1]);
      ASSERT_FALSE(text.empty()) << c.words[1] << ".inp";
      const CaseRun other = run_case(text);
      ASSERT_EQ(other.run->status, r.run->status);
      for (int rec : {PLOT_REC, CURVES_REC, AXIAL_DIST_REC, NODE_TZ_REC}) {
        EXPECT_FALSE(r.file(rec).empty()) << "Names.dat record " << rec;
        EXPECT_EQ(other.file(rec), r.file(rec)) << "Names.dat record " << rec;
      }
    } else if (what == "capacity-at-axial-force" && n >= 8 && n % 2 == 0) {
      check_capacity_at_axial_force(r, c);
    } else if (what == "top" && n == 6) {
      if (const double* v = top_value(r, c)) {
        EXPECT_NEAR(*v, c.number(4), c.number(5) * std::abs(c.number(4)))
            << "pile " << c.integer(2) << ", value " << c.integer(3);
      }
    } else if (what == "same-answer-with-increment" && n == 3) {
      std::string other = read_file(input.string());
      if (threads >= 0) other = with_threads(other, threads);
      check_same_answer(r, run_case(with_increment(other, c.words[1])), c.number(2));
    } else if (what == "same-answer-as" && n == 3) {
      const std::string other = beside(c.words[1]);
      ASSERT_FALSE(other.empty()) << c.words[1] << ".inp";
      check_same_answer(r, run_case(other), c.number(2));
    } else if (what == "same-state-as" && n == 3) {
      const std::string other = beside(c.words[1]);
      ASSERT_FALSE(other.empty()) << c.words[1] << ".inp";
      check_same_state(r, run_case(other), c.number(2));
    } else if (what == "same-translations-as" && n == 3) {
      const std::string other = beside(c.words[1]);
      ASSERT_FALSE(other.empty()) << c.words[1] << ".inp";
      check_same_translations(r, run_case(other), c.number(2));
    } else if ((what == "turned" || what == "plane-as") && n == 3) {
      const std::string other = beside(c.words[1]);
      ASSERT_FALSE(other.empty()) << c.words[1] << ".inp";
      check_mapped_answer(r, run_case(other), what == "turned" ? quarter_turn() : plane_of_3d(),
                          c.number(2));
    } else if (what == "turned-by" && n == 4) {
      const std::string other = beside(c.words[1]);
      ASSERT_FALSE(other.empty()) << c.words[1] << ".inp";
      check_turned_by(r, run_case(other), c.number(2), c.number(3));
    } else if (what == "passive-position" && n == 4) {
      const Analysis* a = analysis(r, c, 1);
      double size = 0.0, position = 0.0;
      if (a != nullptr) {
        ASSERT_TRUE(passive_of(*a, size, position)) << "the analysis reports no passive resistance";
        EXPECT_NEAR(position, c.number(2), c.number(3) * std::abs(c.number(2)));
      }
    } else if (what == "passive-along-movement" && n == 3) {
      const Analysis* a = analysis(r, c, 1);
      if (a != nullptr) check_passive_along_movement(*a, c.number(2));
    } else if (what == "stiffness-plane-as" && n == 3) {
      const std::string other = beside(c.words[1]);
      ASSERT_FALSE(other.empty()) << c.words[1] << ".inp";
      check_plane_stiffness(r, run_case(other), c.number(2));
    } else if (what == "iterations-within" && n == 3) {
      const std::string other = beside(c.words[1]);
      ASSERT_FALSE(other.empty()) << c.words[1] << ".inp";
      const int mine = cap_iterations(r), theirs = cap_iterations(run_case(other));
      EXPECT_GT(theirs, 0);
      EXPECT_LE(mine, theirs + c.integer(2)) << "iterations: " << mine << ", of " << c.words[1] << ": " << theirs;
    } else {
      ADD_FAILURE() << "unknown check or wrong number of values";
    }
  }
}

// ---- one test per check file ----

std::vector<std::string> check_files() {
  std::vector<std::string> out;
  const std::string data = KORVA_TEST_DATA;
  for (const std::string& dir : {data + "/../../examples", data}) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".check") out.push_back(e.path().lexically_normal().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

const DateTime WHEN{2026, 12, 14, 9, 30, 0};

class EndToEnd : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { set_fixed_date_time(&WHEN); }  // the report headers carry the date and time
  void TearDown() override { set_fixed_date_time(nullptr); }
};

TEST_P(EndToEnd, Checks) { run_checks(GetParam()); }

std::string case_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(check_files()), case_name);

// How a check line splits into words: a quoted text keeps its blanks and
// may be empty, '#' starts a comment.
TEST(EndToEndDriver, WordsOfACheckLine) {
  struct Row {
    std::string line;
    std::vector<std::string> words;
  };
  const Row rows[] = {
      {"status 0", {"status", "0"}},
      {"  count status \"    1 ANALYSIS COMPLETED\" 3  # three analyses",
       {"count", "status", "    1 ANALYSIS COMPLETED", "3"}},
      {"# only a comment", {}},
      {"end-message \"\"", {"end-message", ""}},
  };
  for (const Row& row : rows) EXPECT_EQ(words_of(row.line), row.words) << row.line;
}

}  // namespace
}  // namespace korva
