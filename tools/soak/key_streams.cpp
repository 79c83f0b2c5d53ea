// Key vocabularies by kind, each picked with a weight that keeps the letter
// commands and the navigation keys frequent and the oddities regular.
#include "tools/soak/key_streams.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/utf8.h"

namespace {

template <typename T>
T Uniform(SoakRandom& random, T low, T high) {
  return std::uniform_int_distribution<T>(low, high)(random);
}

template <typename T, size_t N>
const T& PickFrom(SoakRandom& random, const std::array<T, N>& items) {
  return items[Uniform<size_t>(random, 0, N - 1)];
}

bool Chance(SoakRandom& random, double p) {
  return std::bernoulli_distribution(p)(random);
}

// The reader's commands and the answers of its questions, typed more often.
constexpr std::string_view kCommandLetters = "fFrRmMiIpPtTgGlLwWsScCeEhHyYnN ";
// Every printable ASCII byte but '/', 'q' and 'Q'.
std::string PrintableAscii() {
  std::string bytes;
  for (char c = ' '; c <= '~'; ++c)
    if (c != '/' && c != 'q' && c != 'Q') bytes += c;
  return bytes;
}

// Characters a paste may hold beyond ASCII: code page 437 glyphs, and
// characters the code page lacks (which the reader ignores).
constexpr std::array<char32_t, 14> kWideCharacters = {
    U'é', U'Ç', U'ü', U'ñ', U'░', U'═', U'╬', U'π', U'·', U'£', U'€', U'中', U'😀', U'\u00A0'};

char RandomPrintable(SoakRandom& random) {
  static const std::string ascii = PrintableAscii();
  return ascii[Uniform<size_t>(random, 0, ascii.size() - 1)];
}

// xterm's modifier parameter: 2 to 8 (Shift, Alt, Ctrl and their mixes).
std::string Modifier(SoakRandom& random) {
  return std::to_string(Uniform(random, 2, 8));
}

char LetterFinal(SoakRandom& random) {
  static constexpr std::string_view finals = "ABCDHFPQRS";
  return finals[Uniform<size_t>(random, 0, finals.size() - 1)];
}

std::string XtermLetterKey(SoakRandom& random) {
  char final = LetterFinal(random);
  switch (Uniform(random, 0, 3)) {
    case 0:
      return std::string("\x1b[") + final;
    case 1:
      return "\x1b[1;" + Modifier(random) + final;
    case 2:
      return std::string("\x1bO") + final;
    default:
      return "\x1bO" + Modifier(random) + final;  // older emulators' modified SS3
  }
}

std::string TildeKey(SoakRandom& random) {
  static constexpr std::array<int, 22> numbers = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13,
                                                  14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 34};
  std::string number = std::to_string(PickFrom(random, numbers));
  switch (Uniform(random, 0, 5)) {
    case 0:
    case 1:
      return "\x1b[" + number + "~";
    case 2:
      return "\x1b[" + number + ";" + Modifier(random) + "~";
    case 3:
      return "\x1b[" + number + "^";  // rxvt: Ctrl
    case 4:
      return "\x1b[" + number + "$";  // rxvt: Shift
    default:
      return "\x1b[" + number + "@";  // rxvt: Ctrl with Shift
  }
}

std::string OtherSequenceKey(SoakRandom& random) {
  static constexpr std::string_view keypad = "jklmnpqrstuvwxyMX";  // no 'o': the keypad's '/'
  static constexpr std::array<std::string_view, 12> fixed = {
      "\x1b[Z", "\x1b[[A", "\x1b[[B", "\x1b[[C", "\x1b[[D",  "\x1b[[E",
      "\x1b[a", "\x1b[b",  "\x1bOc",  "\x1bOd",  "\x1b[28~", "\x1b[32~"};
  switch (Uniform(random, 0, 2)) {
    case 0:
      return std::string(PickFrom(random, fixed));
    case 1:
      return std::string("\x1bO") + keypad[Uniform<size_t>(random, 0, keypad.size() - 1)];
    default: {
      // Alt as an Esc prefix: before a letter or digit, or before an
      // unmodified sequence (a modified one after Esc is Esc and a key).
      if (Chance(random, 0.5))
        return std::string(Chance(random, 0.5) ? "\x1b\x1b[" : "\x1b\x1bO") + LetterFinal(random);
      static constexpr std::string_view alt = "abcdefghijklmnoprstuvwxyz0123456789";
      return std::string("\x1b") + alt[Uniform<size_t>(random, 0, alt.size() - 1)];
    }
  }
}

// Sequences that name no key: reports, mouse events, bracketed paste marks,
// long parameter lists. The decoder swallows them whole.
std::string SwallowedSequence(SoakRandom& random) {
  static constexpr std::array<std::string_view, 9> fixed = {
      "\x1b[200~", "\x1b[201~",   "\x1b[?25h",  "\x1b[<0;12;5M", "\x1b[I",
      "\x1b[O",    "\x1b[12;40R", "\x1b[>1;2c", "\x1b[99;99;99~"};
  if (Chance(random, 0.7)) return std::string(PickFrom(random, fixed));
  std::string sequence = "\x1b[";
  int count = Uniform(random, 1, 20);
  for (int i = 0; i < count; ++i) sequence += std::to_string(Uniform(random, 0, 999)) + ";";
  // A long sequence cut by a read can reach the reader byte by byte, so its
  // final byte is never Q.
  char final;
  do final = static_cast<char>(Uniform(random, 0x40, 0x7E));
  while (final == 'q' || final == 'Q');
  return sequence + final;
}

// Control bytes but Ctrl-C, Ctrl-Z and a lone Esc; and Delete (127).
std::string ControlByte(SoakRandom& random) {
  for (;;) {
    int byte = Chance(random, 0.1) ? 127 : Uniform(random, 0, 31);
    if (byte != 3 && byte != 26 && byte != 27) return std::string(1, static_cast<char>(byte));
  }
}

std::string EightBitByte(SoakRandom& random) {
  // Stray continuation bytes, bytes no UTF-8 text holds, a lead byte alone.
  static constexpr std::array<unsigned char, 8> bytes = {0x80, 0x9B, 0xBF, 0xC0,
                                                         0xC1, 0xF5, 0xFF, 0xE2};
  return std::string(1, static_cast<char>(PickFrom(random, bytes)));
}

}  // namespace

std::string RandomKey(SoakRandom& random) {
  int kind = Uniform(random, 0, 99);
  if (kind < 30)
    return std::string(1, kCommandLetters[Uniform<size_t>(random, 0, kCommandLetters.size() - 1)]);
  if (kind < 40) return std::string(1, RandomPrintable(random));
  if (kind < 55) return XtermLetterKey(random);
  if (kind < 65) return TildeKey(random);
  if (kind < 73) return OtherSequenceKey(random);
  if (kind < 78) return SwallowedSequence(random);
  if (kind < 86) return Chance(random, 0.5) ? "\r" : ControlByte(random);
  if (kind < 90) return "\t";
  if (kind < 96) return EncodeUtf8(PickFrom(random, kWideCharacters));
  return EightBitByte(random);
}

std::string RandomPaste(SoakRandom& random, size_t length) {
  std::string text;
  while (text.size() < length) {
    if (Chance(random, 0.05))
      text += EncodeUtf8(PickFrom(random, kWideCharacters));
    else
      text += RandomPrintable(random);
  }
  return text;
}

std::string HarmlessLetters(SoakRandom& random, int count) {
  static constexpr std::string_view letters = "abcdefghijklmoprstuvwxz";
  std::string text;
  for (int i = 0; i < count; ++i) text += letters[Uniform<size_t>(random, 0, letters.size() - 1)];
  return text;
}

std::string CutOffSequence(SoakRandom& random) {
  std::string whole;
  switch (Uniform(random, 0, 4)) {
    case 0:
      whole = XtermLetterKey(random);
      break;
    case 1:
      whole = TildeKey(random);
      break;
    case 2:
      whole = OtherSequenceKey(random);
      break;
    case 3:
      whole = SwallowedSequence(random);
      break;
    default:
      whole = EncodeUtf8(PickFrom(random, kWideCharacters));
      break;
  }
  if (whole.size() < 2) return "\x1b[";
  return whole.substr(0, Uniform<size_t>(random, 1, whole.size() - 1));
}
