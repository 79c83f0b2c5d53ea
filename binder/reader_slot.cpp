// Finding and rewriting the slot. The marker is kept here only in
// complemented form and put together at run time, so that the binder's own
// executable never holds it.
#include "binder/reader_slot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "binder/cp437_conversion.h"

namespace {

// volatile makes each byte be read at run time; without it the compiler could work out the
// complement itself and store the finished marker in the binder.
const volatile uint8_t kComplementedMarker[bound_slot::kMarkerSize] = {
    0x74, 0xE0, 0x2B, 0x9D, 0x48, 0xF1, 0xA3, 0x56, 0xCC, 0x0F, 0xB2, 0x6E, 0xD8, 0x37, 0x95, 0x1A,
};

uint32_t VersionAt(std::span<const uint8_t> file, size_t offset) {
  return SlotVersion(file.subspan(offset));
}

// A path is shown and opened as text: it must be UTF-8 without control
// characters (C0, DEL or C1), which could act on a terminal it is shown on.
std::string CheckPrintable(std::string_view path) {
  for (size_t at = 0; at < path.size();) {
    DecodedCharacter c = DecodeUtf8(path, at);
    if (!c.valid) {
      char shown[8];
      // The cast keeps a byte of 0x80 or more from being widened as a negative number and printed
      // with leading F digits. Positions in the message count from 1.
      std::snprintf(shown, sizeof shown, "0x%02X", static_cast<uint8_t>(path[at]));
      return "the printer device path is not UTF-8 text (byte " + std::to_string(at + 1) + " is " +
             shown + ")";
    }
    // Tested on the decoded value, not on single bytes: "É" is C3 89 in UTF-8, and its second byte
    // alone would look like a C1 character.
    if (c.value < 0x20 || (c.value >= 0x7F && c.value <= 0x9F)) {
      return "the printer device path holds the control character " + CharacterName(c.value) +
             " (byte " + std::to_string(at + 1) + ")";
    }
    at += c.length;
  }
  return {};
}

}  // namespace

std::array<uint8_t, bound_slot::kMarkerSize> SlotMarker() {
  std::array<uint8_t, bound_slot::kMarkerSize> marker{};
  for (size_t i = 0; i < marker.size(); ++i)
    marker[i] = static_cast<uint8_t>(~kComplementedMarker[i]);
  return marker;
}

std::vector<size_t> FindSlots(std::span<const uint8_t> file) {
  std::array<uint8_t, bound_slot::kMarkerSize> marker = SlotMarker();
  std::vector<size_t> found;
  auto from = file.begin();
  while (true) {
    auto at = std::search(from, file.end(), marker.begin(), marker.end());
    if (at == file.end()) break;
    found.push_back(static_cast<size_t>(at - file.begin()));
    // The search goes on behind the whole slot, so a marker among the slot's own contents is not
    // counted as a second one. The distance is compared first because an iterator must not be
    // moved past the end.
    from = file.end() - at > static_cast<ptrdiff_t>(bound_slot::kSlotSize)
               ? at + bound_slot::kSlotSize
               : file.end();
  }
  return found;
}

// Failure returns 0, which is also a possible offset, so callers must go by `error`: it is empty
// only on success.
size_t LocateSlot(std::span<const uint8_t> file, std::string& error, uint32_t oldestVersion) {
  std::vector<size_t> slots = FindSlots(file);
  if (slots.empty()) {
    error = "no bound-manuscript slot found; this is not a reader executable";
    return 0;
  }
  if (slots.size() > 1) {
    error = std::to_string(slots.size()) +
            " bound-manuscript slots found where a reader has exactly one";
    return 0;
  }
  size_t offset = slots[0];
  // The fixed part must be there before the version is read from it. The subtraction cannot wrap,
  // as the marker was found inside the file.
  if (file.size() - offset < bound_slot::kImageOffset) {
    error = "the bound-manuscript slot is cut short by the end of the file";
    return 0;
  }
  const uint32_t version = VersionAt(file, offset);
  // A size of 0 from SlotSizeOf counts as an unknown version and is refused along with those older
  // than the caller accepts.
  if (version < oldestVersion || SlotSizeOf(version) == 0) {
    error = "the bound-manuscript slot has version " + std::to_string(version) +
            "; this binder writes version " + std::to_string(bound_slot::kFormatVersion);
    return 0;
  }
  // The length needed depends on the version, so this second check has to wait until the version
  // is accepted.
  if (file.size() - offset < SlotSizeOf(version)) {
    error = "the bound-manuscript slot is cut short by the end of the file";
    return 0;
  }
  error.clear();
  return offset;
}

std::string ReadSlot(std::span<const uint8_t> file, size_t offset, BoundSlot& slot) {
  return ReadBoundSlot(file.subspan(offset), slot, bound_slot::kFirstVersion);
}

// Writes in place and checks nothing here; `offset` must lie within the file, as one from a
// successful LocateSlot does.
void WriteSlot(std::span<uint8_t> file, size_t offset, const BoundSlot& slot) {
  WriteBoundSlot(file.subspan(offset), slot);
}

std::string CheckPrinterPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return "the printer device must be an absolute path";
  // One byte of the field is held back, so a path may have at most kPrinterPathSize - 1 bytes.
  if (path.size() >= bound_slot::kPrinterPathSize) {
    return "the printer device path is " + std::to_string(path.size()) + " bytes long; at most " +
           std::to_string(bound_slot::kPrinterPathSize - 1) + " fit";
  }
  if (path.find('\0') != std::string_view::npos) return "the printer device path holds a NUL";
  return CheckPrintable(path);
}
