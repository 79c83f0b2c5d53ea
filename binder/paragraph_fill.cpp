// The filler keeps the emphases that are open, in the order they were
// opened, so that it can close them at a line end (last opened first) and
// open them again on the next line.
#include "binder/paragraph_fill.h"

#include <algorithm>

#include "manuscript/text_codes.h"

namespace {

// Lays words out into lines greedily: FillWords gives the words in order to one LineFiller, whose
// Add either extends the current line or has BreakLine end it first, and Finish hands the lines
// over. The running width counts only words and the blanks between them, not the codes BreakLine
// puts in itself. SplitIntoWords makes such words from plain text.
struct Emphasis {
  uint8_t on;
  uint8_t off;
};

constexpr Emphasis kEmphases[] = {
    {code::kBoldOn, code::kBoldOff},
    {code::kItalicOn, code::kItalicOff},
    {code::kUnderlineOn, code::kUnderlineOff},
};

const Emphasis* EmphasisOf(uint8_t byte) {
  for (const Emphasis& e : kEmphases) {
    if (byte == e.on || byte == e.off) return &e;
  }
  return nullptr;
}

class LineFiller {
 public:
  LineFiller(unsigned width, bool tildesShown) : width_(width), tildesShown_(tildesShown) {}

  void Add(const FillWord& word) {
    unsigned wordWidth = DisplayWidth(word.bytes, tildesShown_);
    // The first word is placed without a look at its width, its blanks or its forced break, so a
    // word wider than the line never leaves an empty line before it.
    if (hasWord_) {
      // With width 10 and 6 columns used, one blank and a word of 3 end at exactly 10 and stay; a
      // word of 4 would make 11 and goes to the next line without its blank.
      if (word.breakBefore || used_ + word.spaceBefore + wordWidth > width_) {
        BreakLine();
      } else {
        line_.insert(line_.end(), word.spaceBefore, uint8_t{' '});
        used_ += word.spaceBefore;
      }
    }
    line_.insert(line_.end(), word.bytes.begin(), word.bytes.end());
    used_ += wordWidth;
    hasWord_ = true;
    // Tracked only after the break is decided, so BreakLine closes what earlier words opened and
    // not what this word opens.
    for (uint8_t byte : word.bytes) Track(byte);
  }

  std::vector<LineBytes> Finish() {
    if (hasWord_) lines_.push_back(std::move(line_));
    return std::move(lines_);
  }

 private:
  void Track(uint8_t byte) {
    const Emphasis* e = EmphasisOf(byte);
    if (e == nullptr) return;
    auto found = std::find(open_.begin(), open_.end(), e);
    // A repeated "on" or an "off" with nothing open changes nothing, so each emphasis is in the
    // list at most once.
    if (byte == e->on && found == open_.end()) open_.push_back(e);
    if (byte == e->off && found != open_.end()) open_.erase(found);
  }

  void BreakLine() {
    for (auto e = open_.rbegin(); e != open_.rend(); ++e) line_.push_back((*e)->off);
    lines_.push_back(std::move(line_));
    // A moved-from vector has no promised content, so it is emptied before reuse.
    line_.clear();
    for (const Emphasis* e : open_) line_.push_back(e->on);
    used_ = 0;
  }

  unsigned width_;
  bool tildesShown_;
  std::vector<LineBytes> lines_;
  LineBytes line_;
  unsigned used_ = 0;
  bool hasWord_ = false;
  std::vector<const Emphasis*> open_;
};

}  // namespace

unsigned DisplayWidth(std::span<const uint8_t> bytes, bool tildesShown) {
  unsigned width = 0;
  for (uint8_t byte : bytes) width += CellWidth(byte, tildesShown);
  return width;
}

unsigned ExpandedLength(std::span<const uint8_t> bytes) {
  unsigned length = 0;
  // A tab counts its full width wherever it stands, not up to the next tab stop.
  for (uint8_t byte : bytes) length += byte == code::kTab ? kTabWidth : 1;
  return length;
}

std::vector<LineBytes> FillWords(std::span<const FillWord> words, unsigned width,
                                 bool tildesShown) {
  LineFiller filler(width, tildesShown);
  for (const FillWord& word : words) filler.Add(word);
  return filler.Finish();
}

std::vector<FillWord> SplitIntoWords(std::span<const uint8_t> text) {
  std::vector<FillWord> words;
  unsigned spaces = 0;
  for (uint8_t byte : text) {
    if (byte == ' ') {
      ++spaces;
      continue;
    }
    // Two blanks, "a", one blank, "b" gives "a" with 2 and "b" with 1. Trailing blanks are counted
    // but no word follows to take them.
    if (words.empty() || spaces > 0) words.push_back({{}, spaces, false});
    words.back().bytes.push_back(byte);
    spaces = 0;
  }
  return words;
}
