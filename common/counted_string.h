// CountedString: the reader's one string form. A length byte and up to 255
// single-byte characters of code page 437; every prompt, title, message and
// line buffer is one, often with a smaller stated capacity that the caller
// enforces with Truncate.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The most characters a counted string holds, and so the longest line of
// plain text the reader shows, searches, writes or prints.
inline constexpr uint8_t kCountedStringCapacity = 255;

struct CountedString {
  uint8_t length = 0;
  std::array<uint8_t, kCountedStringCapacity> chars{};

  uint8_t operator[](size_t i) const { return chars[i]; }
  uint8_t& operator[](size_t i) { return chars[i]; }
  const uint8_t* begin() const { return chars.data(); }
  const uint8_t* end() const { return chars.data() + length; }
  bool empty() const { return length == 0; }
};

// The text as a view of bytes (chars 0..length-1).
inline std::string_view AsView(const CountedString& s) {
  return {reinterpret_cast<const char*>(s.chars.data()), s.length};
}

inline std::string ToStdString(const CountedString& s) {
  return std::string(AsView(s));
}

// Appends one byte; a full string drops it.
inline void AppendChar(CountedString& s, uint8_t c) {
  if (s.length < kCountedStringCapacity) s.chars[s.length++] = c;
}

// Appends as much of the text as still fits.
inline void AppendText(CountedString& s, std::string_view text) {
  for (char c : text) AppendChar(s, static_cast<uint8_t>(c));
}

inline void AppendText(CountedString& s, const CountedString& text) {
  AppendText(s, AsView(text));
}

// Lowers the length to at most capacity.
inline void Truncate(CountedString& s, uint8_t capacity) {
  s.length = std::min(s.length, capacity);
}

// A counted string from text, cut to 255 characters.
inline CountedString Counted(std::string_view text) {
  CountedString s;
  AppendText(s, text);
  return s;
}

inline bool operator==(const CountedString& a, const CountedString& b) {
  return AsView(a) == AsView(b);
}
