// The table for spreadsheets (--table FILE): a CSV file with one header
// line and one row per measurement, made from the very values the data
// files were written from.
//
//   measurement,pass,Ly,V,Pre_x,Pre_y,Pre_z,P,V2medio,T,PVT,Tx,Ty,Tz,hits_x,hits_y,hits_z,N
//   1,200,290.0000000025102,26100000.00022592,0.03523054,0.029638402,...,1046.1345793785235,...
//
// Tx, Ty and Tz are the mean squared velocity along each axis (T is their
// mean), hits_x, hits_y and hits_z the hits on the walls x = 0, y = 0 and
// z = 0 in the measurement, and N the number of particles (the same in
// every row), so that a table says on its own what P.V/T it should give:
// after the columns that pvt.dat and pressao.dat hold, so that a reader by
// position or by name finds those where they always were.
// A run with collisions (--collisions) has one more column after N,
// `collisions`, the collisions in the measurement; a run without them has
// none, so that its table is what it always was.
// Numbers are in the shortest form that reads back as the same value (the
// pressures as the single-precision values they are), '.' as the point
// whatever the locale, so that a spreadsheet reads back exactly what the
// run measured.  Lines end in CR LF, as in the data files and as RFC 4180
// has it; every spreadsheet reads that.
//
// Called by the run (6-run/run.h): opened at start-up, one row right after
// each measurement's records, closed at the end.  Written through the text-file
// stand-in, one write per row, so that a table is on disk as it grows and
// always ends in a whole row.
#pragma once

#include <string>

#include "2-sim/readings.h"
#include "5-os/text_file.h"
#include "6-run/file_faults.h"

namespace particulas {

inline constexpr const char* kTableHeader =
    "measurement,pass,Ly,V,Pre_x,Pre_y,Pre_z,P,V2medio,T,PVT,Tx,Ty,Tz,hits_x,hits_y,hits_z,N";
inline constexpr const char* kCollisionsColumn = "collisions";

// Room for a row: nineteen numbers of at most kShortestCapacity - 1
// characters (a count takes at most 20), eighteen commas, the line end
// and the zero.
inline constexpr int kTableRowCapacity = 19 * 25 + 18 + 2;

struct TableFile {
    TextFile file;
    bool collisions = false;  // the rows end in the collisions column
};

// The text of one row, "\n" included, into `buffer`; with the collisions
// column after N when `collisions`.
void table_row(const Reading& reading, char (&buffer)[kTableRowCapacity], bool collisions = false);

// Creates or empties `name` and writes the header, with the collisions
// column when `collisions`.  A table that cannot be
// written is named once through `faults`, which marks the run as failed,
// and the run goes on without it.
void open_table(TableFile& table, FileFaults& faults, const std::string& name, bool collisions = false);
// One row; nothing for a table that was never opened.
void write_table_row(TableFile& table, FileFaults& faults, const Reading& reading);
void close_table(TableFile& table, FileFaults& faults);

}  // namespace particulas
