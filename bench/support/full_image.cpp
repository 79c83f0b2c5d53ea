// Filling the text block with real text: each corpus line is fragment-encoded,
// or stored behind the plain-line marker when it holds bytes that would read
// as fragment codes.
#include "bench/support/full_image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "manuscript/fragment_table.h"
#include "manuscript/manuscript_image.h"
#include "packing/fragment_encoder.h"

namespace {

// A line that already begins with byte 1 must go plain too, or that byte would itself read as the
// marker: the bytes 1, 'A' are stored as 1, 1, 'A'.
std::vector<uint8_t> StoredForm(const std::string& line) {
  const bool plain = (!line.empty() && line[0] == 1) ||
                     std::any_of(line.begin(), line.end(),
                                 [](char c) { return IsFragmentCode(static_cast<uint8_t>(c)); });
  if (plain) {
    // Every byte starts as 1 and the copy overwrites all but the first, which stays as the marker.
    std::vector<uint8_t> stored(line.size() + 1, 1);
    std::copy(line.begin(), line.end(), stored.begin() + 1);
    return stored;
  }
  return EncodeLine({reinterpret_cast<const uint8_t*>(line.data()), line.size()}, kFragmentTable);
}

}  // namespace

std::string CorpusFolder(const char* given) {
  if (given != nullptr) return given;
  return std::string(BENCH_SOURCE_DIR) + "/corpus";
}

unsigned BindFullCorpusImage(const std::string& corpusFolder, uint8_t leftMargin) {
  ManuscriptImage image;
  ManuscriptHeader h = HeaderOf(image);
  uint8_t* block = image.bytes.data() + layout::kHeaderSize;
  size_t at = 0;
  unsigned count = 0;
  bool full = false;
  // A file that cannot be opened yields no lines and the next is tried, so with none of them the
  // count stays 0.
  for (const char* name : {"kjv_Genesis.txt", "kjv_Exodus.txt", "kjv_Psalms.txt", "jargon.txt"}) {
    std::ifstream in(corpusFolder + "/" + name, std::ios::binary);
    std::string line;
    while (!full && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<uint8_t> stored = StoredForm(line);
      // The extra byte is for the carriage return; a line that ends exactly at the end of the
      // block still fits. Because `full` outlives the inner loop, no later file is read once a
      // line has been refused.
      full = count == layout::kMaxLines || at + stored.size() + 1 > layout::kTextBlockSize;
      if (full) break;
      h.setLineOffset(++count, static_cast<uint16_t>(at));
      std::memcpy(block + at, stored.data(), stored.size());
      at += stored.size();
      block[at++] = 13;
    }
  }
  std::memset(block + at, ' ', layout::kTextBlockSize - at);
  h.setReservedByte(1);
  h.setLineCount(static_cast<uint16_t>(count));
  h.setReservedWord(1, static_cast<uint16_t>(count));
  h.setCompressed(1);
  h.setLeftMargin(leftMargin);
  BindImage(image);
  return count;
}
