#include "common/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/path.hpp"

namespace common {

// ---------------------------------------------------------------------------
// Unit

Unit::~Unit() {
    close();
    std::free(buf_);
    std::free(io_buf_);
}

void Unit::attach(std::FILE* f, Kind kind, bool writable) {
    if (f != nullptr) {
        // The unit's own buffer, kept from file to file: the stream does not
        // allocate one (nor ask the system for the file's block size) per file.
        if (io_buf_ == nullptr) io_buf_ = static_cast<char*>(std::malloc(kIoBufferSize));
        if (io_buf_ != nullptr) std::setvbuf(f, io_buf_, _IOFBF, kIoBufferSize);
    }
    f_ = f;
    empty_since_attach_ = false;
    kind_ = kind;
    writable_ = writable;
    last_ = LastOp::none;
    dev_ = ino_ = 0;
}

bool Unit::next_line(std::string& line) {
    if (kind_ != Kind::file && kind_ != Kind::scratch) return false;
    // Between a write and a read a stdio stream must be repositioned.
    if (last_ == LastOp::write) fseeko(f_, 0, SEEK_CUR);
    last_ = LastOp::read;
    // A record ends at LF, at CR LF or at a bare CR, so that files written
    // under any convention read as the same records.
    line.clear();
    int c = getc_unlocked(f_);
    if (c == EOF) return false;
    for (; c != EOF; c = getc_unlocked(f_)) {
        if (c == '\n') break;
        if (c == '\r') {
            const int next = getc_unlocked(f_);
            if (next != '\n' && next != EOF) ungetc(next, f_);
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    return true;
}

void Unit::write_line(std::string_view line) {
    switch (kind_) {
    case Kind::console:
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return;
    case Kind::file:
    case Kind::scratch:
        if (!writable_) return;
        if (last_ != LastOp::write) {
            // A sequential write makes this record the last one of the file:
            // cut the file where the reading (or the opening) left it. A file
            // that holds nothing beyond that point (a new file above all) is
            // left alone: cutting it would change nothing, and some file
            // systems take a cut of a file to nothing as a sign that it is
            // being replaced and write it to disk when it is closed.
            // After an opening or a rewind the unit stands at the start.
            off_t pos = 0;
            if (last_ == LastOp::read) {
                pos = ftello(f_);
                fseeko(f_, pos, SEEK_SET);
            }
            // A file that was empty when the unit was connected and that the
            // unit has not written since holds nothing to cut.
            struct stat st {};
            if (!empty_since_attach_ && (::fstat(fileno(f_), &st) != 0 || st.st_size > pos)) {
                if (::ftruncate(fileno(f_), pos) != 0) { /* the old tail stays; nothing better to do */ }
            }
            last_ = LastOp::write;
            empty_since_attach_ = false;
        }
        fwrite_unlocked(line.data(), 1, line.size(), f_);
        putc_unlocked('\n', f_);
        return;
    case Kind::none:
    case Kind::sink:
        return;
    }
}

void Unit::rewind() {
    if (kind_ != Kind::file && kind_ != Kind::scratch) return;
    fseeko(f_, 0, SEEK_SET);
    last_ = LastOp::none;
}

void Unit::close() {
    if (kind_ == Kind::file || kind_ == Kind::scratch)
        std::fclose(f_);  // a scratch file from tmpfile() goes with it
    else if (kind_ == Kind::console)
        std::fflush(stdout);
    f_ = nullptr;
    kind_ = Kind::none;
    writable_ = false;
    empty_since_attach_ = false;
    last_ = LastOp::none;
    dev_ = ino_ = 0;
}

// ---------------------------------------------------------------------------
// UnitTable

UnitTable::~UnitTable() { close_all(); }

Unit& UnitTable::slot(int n) {
    if (n < 0 || n > max_unit) {
        std::fprintf(stderr, "unit table: unit %d outside 0..%d\n", n, max_unit);
        std::abort();
    }
    return units_[n];
}

const Unit& UnitTable::slot(int n) const { return const_cast<UnitTable*>(this)->slot(n); }

int UnitTable::open_file(int n, std::string_view name, bool must_exist, bool replace) {
    Unit& u = slot(n);
    const std::string path = resolve_path(name);
    if (path.empty()) {
        if (must_exist) return 2;
        u.close();
        return 1;
    }

    struct stat st {};
    if (u.kind_ == Unit::Kind::file && ::stat(path.c_str(), &st) == 0 &&
        u.dev_ == static_cast<unsigned long long>(st.st_dev) &&
        u.ino_ == static_cast<unsigned long long>(st.st_ino))
        return 0;

    struct stat lst {};
    if (replace && !must_exist && ::lstat(path.c_str(), &lst) == 0 && S_ISREG(lst.st_mode)) {
        bool connected = false;
        for (const Unit& other : units_)
            connected = connected || (other.kind_ == Unit::Kind::file &&
                                      other.dev_ == static_cast<unsigned long long>(lst.st_dev) &&
                                      other.ino_ == static_cast<unsigned long long>(lst.st_ino));
        if (!connected) ::unlink(path.c_str());
    }

    // The file is opened before n is closed, so that a file that must exist
    // and does not leaves n as it was.
    bool writable = true;
    const int create = must_exist ? 0 : O_CREAT;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | create, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // Perhaps a file that may be read but not written (or a new file in a
        // folder that may not be written, which this open does not find).
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0 && must_exist) {
        // No such file (or no way to reach it): n keeps its connection.
        struct stat any {};
        if (::stat(path.c_str(), &any) != 0) return 2;
    }
    u.close();
    if (fd < 0) return 1;
    if (create != 0 && writable) note_created(path);

    struct stat fst {};
    if (::fstat(fd, &fst) != 0 || S_ISDIR(fst.st_mode)) {
        ::close(fd);
        return 1;
    }
    std::FILE* f = ::fdopen(fd, writable ? "r+" : "r");
    if (!f) {
        ::close(fd);
        return 1;
    }
    u.attach(f, Unit::Kind::file, writable);
    u.empty_since_attach_ = fst.st_size == 0;
    u.dev_ = static_cast<unsigned long long>(fst.st_dev);
    u.ino_ = static_cast<unsigned long long>(fst.st_ino);
    return 0;
}

void UnitTable::open_scratch(int n) {
    Unit& u = slot(n);
    u.close();
    if (std::FILE* f = std::tmpfile()) {
        u.attach(f, Unit::Kind::scratch, true);
        u.empty_since_attach_ = true;
    }
}

void UnitTable::open_console(int n) {
    Unit& u = slot(n);
    u.close();
    u.attach(nullptr, Unit::Kind::console, true);
}

void UnitTable::open_sink(int n) {
    Unit& u = slot(n);
    u.close();
    u.attach(nullptr, Unit::Kind::sink, true);
}

void UnitTable::close(int n) { slot(n).close(); }

void UnitTable::close_all() {
    for (Unit& u : units_) u.close();
    std::fflush(stdout);
}

bool UnitTable::is_open(int n) const { return slot(n).is_open(); }

bool UnitTable::read_line(int n, std::string& line) { return slot(n).next_line(line); }

void UnitTable::write_line(int n, std::string_view line) { slot(n).write_line(line); }

void UnitTable::rewind(int n) { slot(n).rewind(); }

Unit& UnitTable::unit(int n) { return slot(n); }

UnitTable& units() {
    static UnitTable table;
    return table;
}

}  // namespace common
