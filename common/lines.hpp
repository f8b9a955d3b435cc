// Record-level reading and writing: the interfaces that the free-layout
// reader, the block reader and writer and the record writers work through.
// A unit of the unit table implements both; tests use LineBuffer.
#pragma once

#include <deque>
#include <string>
#include <string_view>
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

}  // namespace common
