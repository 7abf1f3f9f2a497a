/*
 * Lays out rows of two-form cells as aligned terminal text or as CSV. Rows are collected first,
 * with their length checked on entry, so both printers can index cells by column number; the text
 * printer then measures its columns over the header and the rows before it writes anything. While
 * tables are being captured, either printer hands the whole table to capture_table and leaves its
 * stream untouched.
 */
#include "table.h"

#include <charconv>
#include <cmath>

#include "cli_error.h"
#include "json_capture.h"

namespace rpcalc::cli {

// The printers read row[c] for the columns without a bounds check of their own, so a row of the
// wrong length has to be stopped here.
void Table::add_row(std::vector<Cell> cells) {
    if (cells.size() != columns_.size())
        throw std::logic_error("table row has " + std::to_string(cells.size()) + " cells, not " +
                               std::to_string(columns_.size()));
    rows_.push_back(std::move(cells));
}

size_t display_width(const std::string &text) {
    size_t width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++width; // continuation bytes take no column
    return width;
}

void Table::print_text(std::ostream &out) const {
    if (capturing_tables()) return capture_table(*this);
    std::vector<size_t> shown;
    for (size_t c = 0; c < columns_.size(); ++c)
        if (!columns_[c].csv_only) shown.push_back(c);
    // Indexed by column number, not by position in shown; csv_only columns keep width 0 and are
    // not read.
    std::vector<size_t> widths(columns_.size(), 0);
    for (size_t c : shown) {
        widths[c] = display_width(columns_[c].text_header);
        for (const auto &row : rows_)
            widths[c] = std::max(widths[c], display_width(row[c].text));
    }
    // Here i is the position among the shown columns and c the column it stands for. Padding is
    // counted in display columns, because a "µ" takes two bytes but one column.
    auto emit = [&](size_t i, const std::string &text) {
        size_t c = shown[i];
        std::string pad(widths[c] - display_width(text), ' ');
        if (i > 0) out << "  ";
        if (columns_[c].right_aligned)
            out << pad << text;
        else if (i + 1 < shown.size())
            out << text << pad;
        else
            out << text; // no trailing blanks on the last column
    };
    for (size_t i = 0; i < shown.size(); ++i)
        emit(i, columns_[shown[i]].text_header);
    out << '\n';
    for (size_t i = 0; i < shown.size(); ++i)
        emit(i, std::string(widths[shown[i]], '-'));
    out << '\n';
    for (const auto &row : rows_) {
        for (size_t i = 0; i < shown.size(); ++i)
            emit(i, row[shown[i]].text);
        out << '\n';
    }
}

// A quote inside the text is doubled and the whole field wrapped: a"b becomes "a""b". Text without
// comma, quote or line break is returned unchanged.
std::string csv_field(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void Table::print_csv(std::ostream &out) const {
    if (capturing_tables()) return capture_table(*this);
    for (size_t c = 0; c < columns_.size(); ++c)
        out << (c ? "," : "") << csv_field(columns_[c].csv_header);
    out << "\n";
    for (const auto &row : rows_) {
        for (size_t c = 0; c < columns_.size(); ++c)
            out << (c ? "," : "") << csv_field(row[c].csv);
        out << "\n";
    }
}

std::string csv_number(double value) {
    // One fixed spelling, since to_chars may add a sign or a suffix to a NaN.
    if (std::isnan(value)) return "nan";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // to_chars writes "4.18958e+13"; drop the plus so cells stay short.
    size_t plus = text.find("e+");
    if (plus != std::string::npos) text.erase(plus + 1, 1);
    return text;
}

Cell plain_cell(const std::string &text) {
    return Cell{text, text};
}

Cell number_cell(const std::string &text, double value) {
    return Cell{text, csv_number(value)};
}

} // namespace rpcalc::cli
