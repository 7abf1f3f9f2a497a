// The subcommands of rpcalc. Each reads its own words (after the command
// name), prints to `out` and returns the exit status; failures are thrown as
// UsageError or LibraryError and turned into messages by main.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rpcalc::cli {

using Words = std::vector<std::string>;

struct Command {
    const char *name;
    const char *summary;
    const char *help; // usage, options and an example
    int (*run)(const Words &words, std::ostream &out);
};

// All commands in the order the overall help lists them.
const std::vector<Command> &all_commands();

int run_info(const Words &words, std::ostream &out);
int run_lines(const Words &words, std::ostream &out);
int run_decay(const Words &words, std::ostream &out);
int run_atten(const Words &words, std::ostream &out);
int run_shield(const Words &words, std::ostream &out);
int run_dose(const Words &words, std::ostream &out);
int run_materials(const Words &words, std::ostream &out);
int run_convert(const Words &words, std::ostream &out);
int run_intake(const Words &words, std::ostream &out);
int run_chain(const Words &words, std::ostream &out);

extern const char *const INFO_HELP;
extern const char *const LINES_HELP;
extern const char *const DECAY_HELP;
extern const char *const ATTEN_HELP;
extern const char *const SHIELD_HELP;
extern const char *const DOSE_HELP;
extern const char *const MATERIALS_HELP;
extern const char *const CONVERT_HELP;
extern const char *const INTAKE_HELP;
extern const char *const CHAIN_HELP;

} // namespace rpcalc::cli
