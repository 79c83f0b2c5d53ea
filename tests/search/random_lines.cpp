// Random lines are drawn from a small set of pieces so that words repeat and
// searches find them; the marker and empty lines come at fixed odds.
#include "tests/search/random_lines.h"

#include <iterator>

#include "manuscript/fragment_table.h"

std::string RandomStoredLine(std::mt19937& random, unsigned maxPieces) {
  static const std::string pieces[] = {"a", "z", "Q",    "`",    "{",    " ",    "\t",   "~",
                                       "#", "#", "\x03", "\x06", "\x11", "\x80", "\xfe", "the "};
  const unsigned count = std::uniform_int_distribution<unsigned>(0, maxPieces)(random);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::string line;
  for (unsigned i = 0; i < count; ++i) line += pieces[pick(random)];
  if (count % 7 == 0) line.insert(0, 1, '\x01');
  return line;
}

void PatchFragmentCodes(ManuscriptImage& image, std::mt19937& random) {
  uint8_t* block = image.bytes.data() + layout::kHeaderSize;
  std::uniform_int_distribution<unsigned> code(kFirstFragmentCode, kLastFragmentCode);
  for (size_t i = 0; i < layout::kTextBlockSize; ++i) {
    if (block[i] == '#') block[i] = static_cast<uint8_t>(code(random));
  }
}
