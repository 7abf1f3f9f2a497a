// Buildup tables read from CSV files, in the layout the library loads.
//
// File format (comma separated; blank lines and lines starting with # are
// skipped):
//   depth_mfp, 0.5MeV, 1MeV, 2MeV     first line: any label, then the photon
//   1, 1.5, 1.4, 1.3                  energies with units, ascending
//   2, 2.0, 1.8, 1.6                  each further line: a depth in mean free
//   4, 3.0, 2.5, 2.0                  paths, then the factors at those energies
// 3..500 energies and 3..498 depths; the depths may come in any order.
#pragma once

#include <string>
#include <vector>

namespace rpcalc::cli {

struct BuildupTable {
    std::vector<double> energies_ev;          // ascending
    std::vector<double> depths_mfp;           // descending, as the library wants
    std::vector<std::vector<double>> factors; // [depth][energy]
};

// Parses the text of a table file; `source` names it in messages. Throws
// UsageError with the line number of a fault.
BuildupTable parse_buildup_csv(const std::string &text, const std::string &source);

// Reads and parses a file.
BuildupTable read_buildup_csv(const std::string &path);

// The 501-per-row matrix for LOAD_BUILDUPT (energies in eV, depths in mfp).
std::vector<double> buildup_matrix(const BuildupTable &table);

} // namespace rpcalc::cli
