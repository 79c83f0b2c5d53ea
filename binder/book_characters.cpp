// Widths and composition come from utf8proc's character database, plain
// forms from the C library's transliteration.
#include "binder/book_characters.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "binder/cp437_conversion.h"
#include "binder/transliteration.h"
#include "common/cp437.h"
#include "common/utf8.h"

namespace {

// Compares by line first and by column only within one line. It is strict, so an equal place
// counts as not before and the place already recorded stays.
bool Before(SourcePlace a, SourcePlace b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Controls, format characters (the bidirectional ones among them),
// separators of lines and paragraphs and unassigned code points are never
// shown, only named.
bool IsShowable(char32_t c) {
  // Surrogates and private-use code points are refused too. Whatever passes the switch must still
  // take a column, so a combining mark, whose width is zero, does not count as showing.
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return false;
    default:
      return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) > 0;
  }
}

// How a message names a character: itself where it shows, then its code.
std::string Named(char32_t c) {
  if (!IsShowable(c)) return CharacterName(c);
  return "\"" + EncodeUtf8(c) + "\" (" + CharacterName(c) + ")";
}

// The range stops at 0x7D, so a tilde (0x7E) fails as well as controls and bytes from 0x80 up.
bool IsPlainAscii(char c) {
  return c >= 0x20 && c <= 0x7D;
}

// The transliteration without the blanks it may put around a form ("1/2").
std::optional<std::string> PlainForm(char32_t c) {
  std::optional<std::string> form = TransliteratedForm(c);
  if (!form) return form;
  const size_t first = form->find_first_not_of(' ');
  // The search also finds nothing in an empty form, which stays empty. A form of blanks alone
  // shrinks to one blank, so a space character outside the code page can still be stored as a
  // space.
  if (first == std::string::npos) return form->empty() ? form : std::string(" ");
  const size_t last = form->find_last_not_of(' ');
  return form->substr(first, last - first + 1);
}

std::string Times(unsigned count) {
  return count == 1 ? "once" : GroupedNumber(count) + " times";
}

// The bytes that may carry a glyph, in the order they are given out: the low
// bytes first, which never force a line of a compressed book to be stored
// plain.
std::vector<uint8_t> GlyphBytesInOrder() {
  // Counting starts at 1, so byte 0 is never offered to a glyph.
  std::vector<uint8_t> order;
  for (unsigned b = 1; b < 256; ++b) {
    if (CanCarryBookGlyph(static_cast<uint8_t>(b))) order.push_back(static_cast<uint8_t>(b));
  }
  return order;
}

void MarkUsed(std::string_view bytes, std::array<bool, 256>& used) {
  // Without the cast, a byte from 0x80 up would index before the array wherever char is signed.
  for (char b : bytes) used[static_cast<uint8_t>(b)] = true;
}

// Whatever is left unmarked here may be handed to a glyph. Any further stored text added to
// BoundSource must be marked too, or a byte it uses as a code page character could be given a
// second meaning.
std::array<bool, 256> BytesUsedBy(const BoundSource& source) {
  std::array<bool, 256> used{};
  MarkUsed(source.title, used);
  for (const std::string& s : source.headings) MarkUsed(s, used);
  for (const std::string& s : source.infoLines) MarkUsed(s, used);
  for (const SourceSection& s : source.sections) MarkUsed(s.menuTitle, used);
  for (const SourceTextLine& line : source.lines) {
    for (uint8_t b : line.bytes) used[b] = true;
  }
  return used;
}

}  // namespace

void BookCharacters::Count(char32_t c, SourcePlace place) {
  CharacterUse& use = uses[c];
  // A new entry starts with count 0, so its first use sets the place unconditionally. Later uses
  // move it only when they stand earlier, so the order of the calls does not matter.
  if (use.count++ == 0 || Before(place, use.first)) use.first = place;
}

namespace {

// What a terminal takes the byte for, for the bytes below 32 that change
// what it shows or sound it and that stored text may hold as glyphs; null
// for the others (a line feed or a form feed only moves down).
const char* TerminalMeaning(uint8_t byte) {
  switch (byte) {
    case 7:
      return "the bell";
    case 8:
      return "the backspace, which writes over what is shown";
    case 14:
    case 15:
      return "a switch of its character set";
    case 27:
      return "the escape code that starts its commands";
    default:
      return nullptr;
  }
}

void WarnAboutControlGlyphs(const BookCharacters& characters, Diagnostics& diagnostics) {
  for (const auto& [byte, place] : characters.controlGlyphs) {
    // The map `bytes` is keyed by character, so finding out whether this byte carries a glyph of
    // the book takes a search through its values.
    const bool ownGlyph = std::any_of(characters.bytes.begin(), characters.bytes.end(),
                                      [b = byte](const auto& entry) { return entry.second == b; });
    if (ownGlyph) continue;  // a T file holds its stand-in
    diagnostics.Warning(place, Named(kCp437ToUnicode[byte]) + " is byte " + std::to_string(byte) +
                                   " in a T file (code page 437), which a terminal takes as " +
                                   TerminalMeaning(byte) +
                                   ": such a file is for an editor, not for cat");
  }
}

}  // namespace

void BookCharacters::NoteStoredByte(uint8_t byte, SourcePlace place) {
  // Only bytes with a meaning enter the map, which lets WarnAboutControlGlyphs append
  // TerminalMeaning's result without testing for null.
  if (TerminalMeaning(byte) == nullptr) return;
  auto [entry, added] = controlGlyphs.emplace(byte, place);
  if (!added && Before(place, entry->second)) entry->second = place;
}

// The reference stays good while further characters are added, because a std::map does not move
// its entries.
const std::string& BookCharacters::StandInOf(char32_t c) {
  auto found = standIns_.find(c);
  if (found == standIns_.end()) found = standIns_.emplace(c, StandInFor(c)).first;
  return found->second;
}

bool IsOneColumnCharacter(char32_t c) {
  return IsShowable(c) && utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) == 1;
}

// `at` must lie on a character boundary. With "e", U+0301, U+0323 and "a", a call at 1 returns 4,
// the two bytes of each mark. An invalid sequence ends the run and is not counted.
size_t CombiningMarksAfter(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size()) {
    DecodedCharacter next = DecodeUtf8(text, end);
    if (!next.valid) break;
    const utf8proc_category_t category =
        utf8proc_category(static_cast<utf8proc_int32_t>(next.value));
    if (category != UTF8PROC_CATEGORY_MN && category != UTF8PROC_CATEGORY_MC &&
        category != UTF8PROC_CATEGORY_ME) {
      break;
    }
    end += next.length;
  }
  return end - at;
}

char32_t ComposedCharacter(std::string_view cluster) {
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(cluster.data()),
                   static_cast<utf8proc_ssize_t>(cluster.size()), &composed,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  char32_t result = 0;
  // A negative length is an error from utf8proc, for instance for invalid UTF-8; that and an empty
  // cluster both give 0.
  if (length > 0) {
    const std::string_view text(reinterpret_cast<const char*>(composed),
                                static_cast<size_t>(length));
    DecodedCharacter first = DecodeUtf8(text, 0);
    // The result counts only if one character spans the whole text. "e" with U+0301 composes to
    // two bytes, both of them U+00E9; "x" with U+0301 stays three bytes, of which the first
    // character covers one, so the answer is 0.
    if (first.valid && first.length == text.size()) result = first.value;
  }
  // utf8proc_map allocates its result with malloc and leaves it to the caller; after an error the
  // pointer is null, which free accepts.
  std::free(composed);
  return result;
}

std::string StandInFor(char32_t c) {
  if (c == U'\f') return "";
  // Controls have no width either, but they are kept out of this case so that they leave a visible
  // mark instead of vanishing.
  if (utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) == 0 &&
      utf8proc_category(static_cast<utf8proc_int32_t>(c)) != UTF8PROC_CATEGORY_CC) {
    return "";
  }
  std::optional<std::string> form = PlainForm(c);
  if (form && form->size() == 1 && IsPlainAscii((*form)[0]) && (*form)[0] != '?') return *form;
  return std::string(1, kStandInMark);
}

BookGlyph GlyphFor(char32_t c) {
  BookGlyph glyph;
  glyph.character = c;
  std::string standIn = StandInFor(c);
  glyph.standIn = standIn.empty() ? kStandInMark : standIn[0];
  std::optional<std::string> form = PlainForm(c);
  const bool fits = form && !form->empty() && form->size() <= kLongFormCapacity &&
                    form->find('?') == std::string::npos &&
                    std::all_of(form->begin(), form->end(), IsPlainAscii);
  const std::string plain = fits ? *form : std::string(1, glyph.standIn);
  std::copy(plain.begin(), plain.end(), glyph.longForm.begin());
  return glyph;
}

void ChooseBookGlyphs(const BoundSource& source, BookCharacters& characters, BookGlyphs& glyphs) {
  const std::array<bool, 256> used = BytesUsedBy(source);
  std::vector<uint8_t> free;
  for (uint8_t b : GlyphBytesInOrder()) {
    if (!used[b]) free.push_back(b);
  }
  characters.bytes.clear();
  glyphs = {};
  size_t next = 0;
  for (const auto& [c, use] : characters.uses) {
    // When the free bytes run out, the characters with the highest code points are the ones left
    // without a glyph.
    if (next == free.size()) break;
    if (!IsOneColumnCharacter(c)) continue;
    characters.bytes[c] = free[next];
    glyphs[free[next]] = GlyphFor(c);
    ++next;
  }
  // `next` counts only the bytes given out, since skipped characters take none: with 5 free and 3
  // characters fitted, 2 remain.
  characters.freeBytes = static_cast<unsigned>(free.size() - next);
}

void WarnAboutCharacters(const BookCharacters& characters, bool sendsToFile,
                         Diagnostics& diagnostics) {
  if (sendsToFile) WarnAboutControlGlyphs(characters, diagnostics);
  for (const auto& [c, use] : characters.uses) {
    if (characters.bytes.count(c) != 0) continue;  // it travels as itself
    const std::string standIn = StandInFor(c);
    const std::string becomes =
        standIn.empty() ? "it is left out" : "it is stored as \"" + standIn + "\"";
    std::string why;
    if (standIn.empty()) {
      why = " takes no column";
    } else if (!IsOneColumnCharacter(c)) {
      why = IsShowable(c) ? " is two columns wide" : " is not a character that shows";
    } else {
      // This reason holds only once ChooseBookGlyphs has filled `bytes`; before that, every
      // one-column character would land here.
      why = " finds no free byte to travel as (its text and its other glyphs use all " +
            std::to_string(kBookGlyphCapacity) + " that can carry one)";
    }
    diagnostics.Warning(use.first, Named(c) + " has no form in code page 437 and" + why + "; " +
                                       becomes + " (" + Times(use.count) + ")");
  }
}

std::string GlyphList(const BookGlyphs& glyphs) {
  std::string shown, standIns;
  unsigned listed = 0;
  for (const BookGlyph& glyph : glyphs) {
    if (glyph.character == 0) continue;
    // The count reaches kListedGlyphs + 1 before the loop stops, and that tells the return below
    // to end the plain forms with dots too. With 30 glyphs, 24 are listed; with exactly 24, no
    // dots appear.
    if (++listed > kListedGlyphs) {
      shown += " ...";
      break;
    }
    shown += (shown.empty() ? "" : " ") + EncodeUtf8(glyph.character);
    standIns += (standIns.empty() ? "" : " ") + std::string(glyph.LongForm());
  }
  if (listed == 0) return "";
  return shown + " (elsewhere " + standIns + (listed > kListedGlyphs ? " ..." : "") + ")";
}
