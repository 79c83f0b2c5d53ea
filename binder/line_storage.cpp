// Storing lines with the shared encoder, and its inverse for extraction.
#include "binder/line_storage.h"

#include <algorithm>

#include "manuscript/text_codes.h"
#include "packing/fragment_encoder.h"

// A fragment code counts anywhere in the line, the marker byte only in front, as RecoverLine looks
// for it only there. An empty line needs no marker.
bool NeedsPlainLineMarker(std::span<const uint8_t> plain) {
  if (!plain.empty() && plain[0] == code::kPlainLineMarker) return true;
  return std::any_of(plain.begin(), plain.end(), IsFragmentCode);
}

std::vector<uint8_t> StoreLine(std::span<const uint8_t> plain, bool compressed,
                               const FragmentTable& table) {
  if (!compressed) return {plain.begin(), plain.end()};
  // Only lines free of fragment codes reach the encoder, so each code RecoverLine meets in an
  // unmarked line stands for a fragment.
  if (!NeedsPlainLineMarker(plain)) return EncodeLine(plain, table);
  std::vector<uint8_t> stored{code::kPlainLineMarker};
  stored.insert(stored.end(), plain.begin(), plain.end());
  return stored;
}

std::vector<uint8_t> RecoverLine(std::span<const uint8_t> stored, bool compressed,
                                 const FragmentTable& table) {
  bool marked = compressed && !stored.empty() && stored[0] == code::kPlainLineMarker;
  if (!compressed || marked) return {stored.begin() + (marked ? 1 : 0), stored.end()};
  std::vector<uint8_t> plain;
  for (uint8_t byte : stored) {
    if (!IsFragmentCode(byte)) {
      plain.push_back(byte);
      continue;
    }
    for (char c : FragmentText(table, byte)) plain.push_back(static_cast<uint8_t>(c));
  }
  return plain;
}
