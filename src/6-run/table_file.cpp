/*
 * Writes the measurements of a run as comma-separated rows. open_table() sets whether there is a
 * collisions column and writes the header, write_table_row() formats a reading through table_row()
 * and writes it, and close_table() ends the file. Each of them hands the file to report_failure()
 * after its work.
 */
#include "6-run/table_file.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "1-num/number_text.h"

namespace particulas {

namespace {

// A float or a double, in its own shortest form.
template <typename Floating>
void put(char*& at, Floating value, bool last = false) {
    // The separator then overwrites the zero that ends the number's text.
    at += std::strlen(shortest(value, at));
    *at++ = last ? '\n' : ',';
}

// A count as the whole number it is: the shortest form of a real would
// write pass 1000000 as 1e+06.
void put_count(char*& at, std::int64_t value, bool last = false) {
    // Twenty characters hold any 64-bit count, the longest being the lowest negative one with its
    // sign, so the error code needs no look.
    at = std::to_chars(at, at + 20, value).ptr;
    *at++ = last ? '\n' : ',';
}

void check(TableFile& table, FileFaults& faults) { report_failure(faults, RunFile::table, table.file); }

}  // namespace

void table_row(const Reading& r, char (&buffer)[kTableRowCapacity], bool collisions) {
    char* at = buffer;
    put_count(at, r.k);
    put_count(at, r.pass);
    put(at, r.Ly);
    put(at, r.V);
    put(at, r.Pre_x);
    put(at, r.Pre_y);
    put(at, r.Pre_z);
    put(at, r.P);
    put(at, r.V2medio);
    put(at, r.T);
    put(at, r.PVT);
    put(at, r.Tx);
    put(at, r.Ty);
    put(at, r.Tz);
    put_count(at, r.hits_x);
    put_count(at, r.hits_y);
    put_count(at, r.hits_z);
    // Exactly one field ends the line: N in a table without collisions, else the collisions after
    // it. The order of these calls must stay that of kTableHeader.
    put_count(at, r.N, !collisions);
    if (collisions) put_count(at, r.collisions, true);
    *at = '\0';
}

void open_table(TableFile& table, FileFaults& faults, const std::string& name, bool collisions) {
    table.collisions = collisions;
    if (table.file.open(name)) {
        const std::string header =
            std::string(kTableHeader) + (collisions ? std::string(",") + kCollisionsColumn : "") + "\n";
        table.file.write(header.data(), header.size());
        table.file.check_in_place();
    }
    // Outside the if, so that a failed open is reported as well as a failed write.
    check(table, faults);
}

void write_table_row(TableFile& table, FileFaults& faults, const Reading& reading) {
    if (!table.file.is_open()) return;
    char row[kTableRowCapacity];
    table_row(reading, row, table.collisions);
    table.file.write(row, std::strlen(row));
    table.file.check_in_place_once_a_tick();  // as the data files (6-run/data_files.cpp)
    check(table, faults);
}

void close_table(TableFile& table, FileFaults& faults) {
    if (!table.file.is_open()) return;
    table.file.check_in_place();
    table.file.close();
    check(table, faults);
}

}  // namespace particulas
