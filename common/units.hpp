// Numbered units: the table through which the programs reach their files.
//
// A unit number is connected to at most one of: a named file, an anonymous
// scratch file, the console (standard output) or a sink that swallows what is
// written. Records are text lines; a record is written with its line end
// ('\n') and read without it (a '\r' before the line end is dropped too).
//
// Named files follow the rules of sequential formatted files: a file is
// opened at its beginning for reading and writing; the first record written
// after opening, rewinding or reading cuts the file at the current position,
// so that what is written replaces what followed; reading after writing gives
// the end of the file. Opening a unit again on the file it is connected to
// changes nothing, so a file that several series write in turn accumulates
// their records.
//
// A unit that is not connected (never opened, closed, or whose file could not
// be opened) discards what is written to it and reads as an empty file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "common/lines.hpp"

namespace common {

// One connected unit, as the record readers and writers see it.
class Unit : public LineReader, public LineWriter {
public:
    enum class Kind { none, file, scratch, console, sink };

    Unit() = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
    ~Unit() override;

    // The next record into line; false at the end of the file, and always
    // false for the console, a sink and an unconnected unit.
    bool next_line(std::string& line) override;
    // Appends one record. The console is flushed after each record so that
    // console text and other output of the process keep their order.
    void write_line(std::string_view line) override;

    Kind kind() const { return kind_; }
    bool is_open() const { return kind_ != Kind::none; }

private:
    friend class UnitTable;
    enum class LastOp { none, read, write };

    void attach(std::FILE* f, Kind kind, bool writable);
    void rewind();
    void close();

    std::FILE* f_ = nullptr;
    Kind kind_ = Kind::none;
    LastOp last_ = LastOp::none;
    bool writable_ = false;
    // The file was empty when connected and this unit has not written to it:
    // its first write has nothing to cut.
    bool empty_since_attach_ = false;
    // Identity of a named file (device and inode), to recognise a second open
    // of the same file under another spelling of its name.
    unsigned long long dev_ = 0;
    unsigned long long ino_ = 0;
    // Buffer of the line reader, kept across records so that reading does not
    // allocate once it has grown to the longest record.
    char* buf_ = nullptr;
    std::size_t cap_ = 0;
    // Buffer of the stream, allocated at the first file and kept (it must
    // outlive each stream that uses it: a stream is closed before the next
    // one is attached).
    static constexpr std::size_t kIoBufferSize = 32768;
    char* io_buf_ = nullptr;
};

// The table of units 0 ... max_unit. A unit number outside that range is a
// fault of the calling code and aborts the program.
class UnitTable {
public:
    static constexpr int max_unit = 99;

    UnitTable() = default;
    UnitTable(const UnitTable&) = delete;
    UnitTable& operator=(const UnitTable&) = delete;
    ~UnitTable();

    // Connects unit n to the file of the program's name `name` (resolved with
    // resolve_path). With must_exist and no such file: 2, and unit n keeps its
    // connection. When n is already connected to that same file: 0, and the
    // file stays open at its current position. Otherwise whatever n was
    // connected to is closed first; a missing file is created (its folder is
    // not); 0 when the file is open, 1 when it could not be opened (n is then
    // not connected). A file that may be read but not written is opened for
    // reading; records written to it are discarded.
    //
    // With replace (and not must_exist), an existing regular file that no
    // unit is connected to is removed first and the file created anew,
    // rather than opened and cut at its first write: a cut of a file that
    // another program has just written makes the writer wait until that
    // program's data are on the disk. A symbolic link is left as it is.
    int open_file(int n, std::string_view name, bool must_exist, bool replace = false);
    // Connects n to a new anonymous file, removed when it is closed or when
    // the program ends. When the host cannot create one, n stays unconnected.
    void open_scratch(int n);
    // Connects n to standard output.
    void open_console(int n);
    // Connects n to a sink: writes are discarded, reads give the end of file.
    void open_sink(int n);
    // Closes n: a named file is kept, a scratch file removed, the console
    // flushed. Closing an unconnected unit does nothing.
    void close(int n);
    // Closes every unit, as a stop of the run does.
    void close_all();

    bool is_open(int n) const;
    bool read_line(int n, std::string& line);
    void write_line(int n, std::string_view line);
    // Positions n at its first record; the next write replaces the content.
    void rewind(int n);
    // Unit n for the record readers and writers; an unconnected unit behaves
    // as a sink.
    Unit& unit(int n);

private:
    Unit& slot(int n);
    const Unit& slot(int n) const;

    Unit units_[max_unit + 1];
};

// The unit table of the process.
UnitTable& units();

}  // namespace common
