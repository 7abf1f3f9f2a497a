/*
 * Splits a subcommand's words into positional words and options in one left-to-right pass, guided
 * by the definitions the command hands in. The constructor does the parsing and throws UsageError
 * on a bad option, so has() and value() just search the finished list, where repeated options stay
 * in their given order.
 */
#include "arguments.h"

#include "cli_error.h"

namespace rpcalc::cli {

Arguments::Arguments(const std::vector<std::string> &words,
                     const std::vector<OptionDefinition> &definitions, const std::string &command) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        // The size test makes a bare "--" a positional word; "-5" is one too.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            positional_.push_back(word);
            continue;
        }
        std::string name = word.substr(2);
        std::optional<std::string> inline_value;
        size_t equals = name.find('=');
        if (equals != std::string::npos) {
            // Splits at the first '=', so --mix=a=b yields a=b, and --name= yields an empty value
            // that still counts as given.
            inline_value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const OptionDefinition *definition = nullptr;
        for (const OptionDefinition &candidate : definitions)
            if (candidate.name == name) definition = &candidate;
        if (definition == nullptr) {
            std::string known;
            for (const OptionDefinition &candidate : definitions)
                known += (known.empty() ? "--" : ", --") + candidate.name;
            throw UsageError("unknown option --" + name + " for '" + command +
                             "'; its options are " + known);
        }
        Option option{name, ""};
        if (definition->takes_value) {
            if (inline_value) {
                option.value = *inline_value;
            } else if (i + 1 < words.size()) {
                // Takes the next word whatever it looks like: "--to --csv" gives to the value
                // "--csv". The increment keeps that word from being read again.
                option.value = words[++i];
            } else {
                throw UsageError("option --" + name + " of '" + command + "' needs a value");
            }
        } else if (inline_value) {
            throw UsageError("option --" + name + " of '" + command + "' takes no value");
        }
        options_.push_back(option);
    }
}

bool Arguments::has(const std::string &name) const {
    for (const Option &option : options_)
        if (option.name == name) return true;
    return false;
}

std::optional<std::string> Arguments::value(const std::string &name) const {
    std::optional<std::string> found;
    for (const Option &option : options_)
        if (option.name == name) found = option.value;
    return found;
}

} // namespace rpcalc::cli
