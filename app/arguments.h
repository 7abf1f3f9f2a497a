// The command line of one subcommand: positional words and --options in the
// order given (the order matters for "--add NUCLIDE --mass 1g" groups).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rpcalc::cli {

struct OptionDefinition {
    std::string name; // without the leading "--"
    bool takes_value;
};

struct Option {
    std::string name;
    std::string value; // empty for a flag
};

class Arguments {
  public:
    // Reads words; "--name value", "--name=value" and flags "--name" as the
    // definitions say. Throws UsageError for an unknown option or a missing value.
    Arguments(const std::vector<std::string> &words,
              const std::vector<OptionDefinition> &definitions, const std::string &command);

    const std::vector<std::string> &positional() const { return positional_; }
    const std::vector<Option> &options() const { return options_; }
    bool has(const std::string &name) const;
    // The value of the last occurrence, if any.
    std::optional<std::string> value(const std::string &name) const;

  private:
    std::vector<std::string> positional_;
    std::vector<Option> options_;
};

} // namespace rpcalc::cli
