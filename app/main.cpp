// rpcalc: radiological protection answers at the prompt, from the library.
#include <algorithm>
#include <csignal>
#include <iostream>
#include <sstream>

#include "cli_error.h"
#include "commands.h"
#include "escaped_text.h"
#include "json_capture.h"
#include "json_output.h"
#include "output_files.h"
#include "rpcalc.h"
#include "rpcalc_api.h"

namespace rpcalc::cli {

// The one table that dispatch, help and the unknown-command message read, so an entry added here
// shows up in all of them, in this order. It is a function-local static, built on the first call.
const std::vector<Command> &all_commands() {
    static const std::vector<Command> COMMANDS = {
        {"info", "properties of a nuclide", INFO_HELP, run_info},
        {"lines", "gamma and x-ray lines of a nuclide", LINES_HELP, run_lines},
        {"decay", "inventory of decay chains over time, and its spectrum", DECAY_HELP, run_decay},
        {"chain", "the decay chain of a nuclide, as text or a diagram", CHAIN_HELP, run_chain},
        {"atten", "attenuation coefficients of a material or mixture", ATTEN_HELP, run_atten},
        {"dose", "dose rate of a point source at distances, in a dose quantity", DOSE_HELP,
         run_dose},
        {"shield", "dose rate at 1 m without and behind a slab", SHIELD_HELP, run_shield},
        {"intake", "committed dose of an intake, ALI and DAC (ICRP 68, 72)", INTAKE_HELP,
         run_intake},
        {"materials", "the material names the tool knows", MATERIALS_HELP, run_materials},
        {"convert", "a quantity in other units", CONVERT_HELP, run_convert},
    };
    return COMMANDS;
}

namespace {

// The release and the evaluated data behind every number, for
// quality-assurance records.
std::string provenance_line() {
    return std::string("rpcalc ") + rpcalc_version() + "; data: " + rpcalc_data_sources();
}

void print_version(std::ostream &out) {
    out << "rpcalc " << rpcalc_version() << ", library interface version " << GETVERSION()
        << ", stateless interface version " << rpcalc_api_version() << "\n"
        << "data sets of the built-in tables:\n";
    for (int32_t i = 0; const char *source = rpcalc_data_source(i); ++i)
        out << "  " << source << "\n";
}

// Plain-number outputs stay plain: CSV carries no trailing text.
bool wants_text_trailer(const std::vector<std::string> &arguments) {
    for (const std::string &word : arguments)
        if (word == "--csv") return false;
    return true;
}

void print_overview(std::ostream &out) {
    out << "usage: rpcalc COMMAND [ARGUMENTS] [--help]\n\ncommands:\n";
    for (const Command &command : all_commands()) {
        std::string name = command.name;
        // Pads names to a column of 11: "info" gets 7 spaces. A name longer than 11 characters
        // would wrap the unsigned subtraction and make the string constructor throw.
        out << "  " << name << std::string(11 - name.size(), ' ') << command.summary << "\n";
    }
    out << "\n'rpcalc COMMAND --help' explains a command with an example.\n"
           "Exit status: 0 done, 1 the library refused the request, 2 bad input.\n\n"
           "example:\n  rpcalc decay Cs-137 --mass 1g --to 30y\n";
}

// Picks the action from the first word and returns the exit status. Bad input leaves as an
// exception, which main turns into a message and a status.
int run(int argc, char **argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        // "help decay" prints that command's help; a second word that names no command falls
        // through to the overview.
        if (words.size() >= 2)
            for (const Command &command : all_commands())
                if (words[1] == command.name) {
                    std::cout << command.help;
                    return 0;
                }
        // A bare call counts as misuse, so the overview goes to the error stream with EXIT_USAGE;
        // help that was asked for goes to the standard output with 0.
        print_overview(words.empty() ? std::cerr : std::cout);
        return words.empty() ? EXIT_USAGE : 0;
    }
    if (words[0] == "--version") {
        print_version(std::cout);
        return 0;
    }
    for (const Command &command : all_commands()) {
        if (words[0] != command.name) continue;
        std::vector<std::string> rest(words.begin() + 1, words.end());
        // Help is looked for before the command reads its words, so it works even when the other
        // arguments are incomplete or wrong.
        for (const std::string &word : rest)
            if (word == "--help" || word == "-h") {
                std::cout << command.help;
                return 0;
            }
        // --json is the tool's, not the command's: the command runs as for
        // the terminal while its tables are kept for the document.
        const bool json = std::erase(rest, std::string("--json")) > 0;
        // std::erase has already taken out every --json, so neither the command nor the document's
        // argument list contains it.
        if (json && std::find(rest.begin(), rest.end(), "--csv") != rest.end())
            throw UsageError("--json and --csv are two forms of the output: give one");
        // Has to run before the command, whose tables look at this switch when they print. It is
        // called without --json too, which sets the switch to false.
        capture_tables(json);
        // Output appears only when the whole command succeeds, so that a
        // failure never leaves half a table or a half-written file behind.
        std::ostringstream out;
        int status = command.run(rest, out);
        if (status == 0) {
            // Files are committed before anything reaches the standard output, so an exception
            // thrown here leaves the output empty.
            commit_output_files();
            // out.str() is read as an argument before the outer call replaces the buffer with the
            // document. The document names the release and data sets itself, so the provenance
            // line is for text output only, and is left off when the command printed nothing.
            if (json)
                out.str(json_document(command.name, rest, out.str()));
            else if (wants_text_trailer(rest) && out.tellp() > 0)
                out << "\n" << provenance_line() << "\n";
        } else {
            discard_output_files();
        }
        // Text from a command that returned a nonzero status is shown as well; only an exception
        // drops it.
        std::cout << out.str() << std::flush;
        // The flush above pushes the buffered text out, so a full disk shows up in the stream
        // state here, while the exit status can still report it.
        if (!std::cout) throw UsageError("writing the standard output failed");
        return status;
    }
    // Reached only when no entry matched, since a matching command returns or throws inside the
    // loop.
    std::string known;
    for (const Command &command : all_commands())
        known += std::string(" ") + command.name;
    throw UsageError("unknown command '" + words[0] + "'; the commands are" + known);
}

} // namespace
} // namespace rpcalc::cli

int main(int argc, char **argv) {
    using namespace rpcalc::cli;
#ifdef SIGXFSZ
    // A file-size limit then shows as a failed write, which is reported,
    // instead of ending the process in the middle of a file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Handlers are tried in order, so the two specific types stand before std::exception. Messages
    // can quote the user's own words, as the one for an unknown command does, and pass through
    // escaped before they are printed.
    try {
        return run(argc, argv);
    } catch (const UsageError &error) {
        std::cerr << "rpcalc: " << escaped(error.message()) << "\n";
        return EXIT_USAGE;
    } catch (const LibraryError &error) {
        std::cerr << "rpcalc: " << escaped(error.message()) << "\n";
        return EXIT_LIBRARY;
    } catch (const std::exception &error) {
        // Shares its exit status with a library refusal; only the words "internal error" tell the
        // two apart.
        std::cerr << "rpcalc: internal error: " << escaped(error.what()) << "\n";
        return EXIT_LIBRARY;
    }
}
