// Tables as the commands print them: aligned columns for the terminal, or
// CSV (RFC 4180 quoting, LF line ends) with plain numbers in the library's units for spreadsheets.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rpcalc::cli {

struct Cell {
    std::string text; // as shown in the terminal ("41.90 TBq")
    std::string csv;  // as written to CSV ("4.1895e13")
};

struct Column {
    std::string text_header;
    std::string csv_header;
    bool right_aligned = true;
    bool csv_only = false; // a value the terminal shows elsewhere (e.g. in a heading)
};

class Table {
  public:
    explicit Table(std::vector<Column> columns) : columns_(std::move(columns)) {}
    void add_row(std::vector<Cell> cells);
    size_t row_count() const { return rows_.size(); }
    const std::vector<Column> &columns() const { return columns_; }
    const std::vector<std::vector<Cell>> &rows() const { return rows_; }

    void print_text(std::ostream &out) const;
    void print_csv(std::ostream &out) const;
    void print(std::ostream &out, bool csv) const { csv ? print_csv(out) : print_text(out); }

  private:
    std::vector<Column> columns_;
    std::vector<std::vector<Cell>> rows_;
};

// Shortest text that reads back as the same double ("4.18958e+13" style is
// avoided: "4.18958e13").
std::string csv_number(double value);

// A cell whose text and CSV forms are the same word.
Cell plain_cell(const std::string &text);

// A numeric cell: text as given, CSV the exact value.
Cell number_cell(const std::string &text, double value);

// Number of characters shown for UTF-8 text.
size_t display_width(const std::string &text);

// CSV field with quotes where needed.
std::string csv_field(const std::string &text);

} // namespace rpcalc::cli
