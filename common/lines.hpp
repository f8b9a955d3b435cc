// Record-level reading and writing: the interfaces that the free-layout
// reader, the block reader and writer and the record writers work through.
// A unit of the unit table implements both; tests use LineBuffer.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// A sequential source of text records (lines without their line end).
class LineReader {
public:
    virtual ~LineReader() = default;
    // The next record into line; false at the end of the file.
    virtual bool next_line(std::string& line) = 0;
};

// A sequential sink of text records.
class LineWriter {
public:
    virtual ~LineWriter() = default;
    virtual void write_line(std::string_view line) = 0;
};

// An in-memory sequence of records: what is written is appended, what is read
// is taken from the front. Rewinding starts reading from the first record again.
class LineBuffer : public LineReader, public LineWriter {
public:
    LineBuffer() = default;
    explicit LineBuffer(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // Splits text at '\n' (a final line end does not start an empty record).
    static LineBuffer from_text(std::string_view text) {
        LineBuffer b;
        while (!text.empty()) {
            auto k = text.find('\n');
            if (k == std::string_view::npos) { b.lines_.emplace_back(text); break; }
            b.lines_.emplace_back(text.substr(0, k));
            text.remove_prefix(k + 1);
        }
        return b;
    }
    bool next_line(std::string& line) override {
        if (pos_ >= lines_.size()) return false;
        line = lines_[pos_++];
        return true;
    }
    void write_line(std::string_view line) override { lines_.emplace_back(line); }
    void rewind() { pos_ = 0; }
    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t position() const { return pos_; }

private:
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
};

// The records of another reader, counted, of which the last one read can be
// given once more: whole (to a reader that has to see the record at which
// another one stopped) or from a point on (to a free-layout read that goes
// on after a value it could not take, FreeFault::rest). A record given again
// is not counted again.
class RecordsGivenAgain : public LineReader {
public:
    bool next_line(std::string& line) override {
        if (again_) {
            again_ = false;
            line = last_;
            return true;
        }
        if (in_ == nullptr || !in_->next_line(line)) return false;
        ++number_;
        last_ = line;
        return true;
    }
    // Reads from in, from nothing read or given again.
    void restart(LineReader& in) {
        in_ = &in;
        again_ = false;
        last_.clear();
        number_ = 0;
    }
    void give_again() { again_ = true; }
    // A record given again and not yet read is not given after all.
    void forget() { again_ = false; }
    // The last record becomes rest, given again.
    void give_again_from(std::string rest) {
        last_ = std::move(rest);
        again_ = true;
    }
    // The last record read (or what was given again of it).
    const std::string& last() const { return last_; }
    // The records read from the other reader: the number of the last one.
    long long number() const { return number_; }

private:
    LineReader* in_ = nullptr;
    std::string last_;
    bool again_ = false;
    long long number_ = 0;
};

}  // namespace common
