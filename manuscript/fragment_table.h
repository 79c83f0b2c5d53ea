// The reader's built-in FragmentTable: 128 fragments of 1 to 5 characters,
// one for each fragment code from 127 to 254 in code order. Stored text refers
// to it by code; the image carries no copy, so the binder and the reader must
// be built with the same table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr uint8_t kFirstFragmentCode = 127;
inline constexpr uint8_t kLastFragmentCode = 254;
inline constexpr unsigned kFragmentCount = 128;
inline constexpr unsigned kMaxFragmentLength = 5;

// One entry: a length byte (1 to 5) and five character bytes.
using FragmentEntry = std::array<uint8_t, 6>;
using FragmentTable = std::array<FragmentEntry, kFragmentCount>;

// The table this reader and its binder were built with.
extern const FragmentTable kFragmentTable;

inline bool IsFragmentCode(uint8_t byte) {
  return byte >= kFirstFragmentCode && byte <= kLastFragmentCode;
}

// The characters a fragment may hold: printable ASCII other than "~". Each of
// them means the same inside a fragment as on its own, in plain text and on
// the screen; a tab, an attribute code, "~", a line end or a fragment code
// would not.
inline constexpr uint8_t kFirstFragmentCharacter = 32;
inline constexpr uint8_t kLastFragmentCharacter = 125;

inline bool IsFragmentCharacter(uint8_t byte) {
  return byte >= kFirstFragmentCharacter && byte <= kLastFragmentCharacter;
}

// The characters that fragment code `code` stands for.
inline std::string_view FragmentText(const FragmentTable& table, uint8_t code) {
  const FragmentEntry& e = table[code - kFirstFragmentCode];
  return {reinterpret_cast<const char*>(e.data() + 1), e[0]};
}
