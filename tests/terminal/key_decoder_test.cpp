// The key decoder against the byte forms terminals send: xterm in normal and
// application cursor mode, with modifiers; tmux and screen; the Linux
// console; rxvt; Alt as an Esc prefix and as a meta byte; the Esc timing.
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_codes.h"

namespace {

// X stands for a key reported by an extended code, such as an arrow, a function key or an Alt
// combination; K below stands for a plain one-byte code. The tables pair every code with one or
// the other, since the number alone does not tell which key is meant.
InputEvent X(uint8_t code) {
  return KeyInput(code, true);
}
InputEvent K(uint8_t code) {
  return KeyInput(code, false);
}
const InputEvent kBreak = EventInput(InputEvent::kKeyboardBreak);

// Turns events into one string, so that a single comparison covers their number, order, kind and
// code, and a failure prints something readable. K('a') becomes "[97]", and an extended key with
// code 16 becomes "[x16]".
std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::kKeyboardBreak:
        out += "[break]";
        break;
      case InputEvent::kKey:
        // The "x" keeps the two code spaces apart: 46 is "." as a plain key but Alt-C as an
        // extended one, and without the mark the two would compare equal.
        out += (e.key.extended ? "[x" : "[") + std::to_string(e.key.code) + "]";
        break;
      case InputEvent::kEndOfInput:
        out += "[end]";
        break;
      case InputEvent::kResize:
        out += "[resize " + std::to_string(e.rows) + "]";
        break;
    }
  }
  return out;
}

struct Case {
  const char* what;
  // Built from a C string literal, so it ends at the first zero byte; a case containing one would
  // need an explicit length.
  std::string bytes;
  std::vector<InputEvent> keys;
};

// Complete input, decoded without waiting: every byte must be used.
const std::vector<Case> kCompleteCases = {
    {"arrows, normal mode",
     "\x1b[A\x1b[B\x1b[D\x1b[C",
     {X(key::kUp), X(key::kDown), X(key::kLeft), X(key::kRight)}},
    {"arrows, application mode",
     "\x1bOA\x1bOB\x1bOD\x1bOC",
     {X(key::kUp), X(key::kDown), X(key::kLeft), X(key::kRight)}},
    {"Home and End, xterm",
     "\x1b[H\x1b[F\x1bOH\x1bOF",
     {X(key::kHome), X(key::kEnd), X(key::kHome), X(key::kEnd)}},
    {"Home and End, tmux and Linux", "\x1b[1~\x1b[4~", {X(key::kHome), X(key::kEnd)}},
    {"Home and End, rxvt", "\x1b[7~\x1b[8~", {X(key::kHome), X(key::kEnd)}},
    {"editing keys",
     "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
     {X(key::kPgUp), X(key::kPgDn), X(key::kIns), X(key::kDel)}},
    {"Ctrl-PgUp and Ctrl-PgDn, xterm",
     "\x1b[5;5~\x1b[6;5~",
     {X(key::kCtrlPgUp), X(key::kCtrlPgDn)}},
    {"Ctrl-PgUp and Ctrl-PgDn, rxvt", "\x1b[5^\x1b[6^", {X(key::kCtrlPgUp), X(key::kCtrlPgDn)}},
    {"Shift-Tab", "\x1b[Z", {X(key::kShiftTab)}},
    {"F1 to F4, SS3",
     "\x1bOP\x1bOQ\x1bOR\x1bOS",
     {X(key::FunctionKey(1)), X(key::FunctionKey(2)), X(key::FunctionKey(3)),
      X(key::FunctionKey(4))}},
    {"F1 to F5, old xterm and rxvt",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {X(key::FunctionKey(1)), X(key::FunctionKey(2)), X(key::FunctionKey(3)),
      X(key::FunctionKey(4)), X(key::FunctionKey(5))}},
    {"F1 to F5, Linux console",
     "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {X(key::FunctionKey(1)), X(key::FunctionKey(2)), X(key::FunctionKey(3)),
      X(key::FunctionKey(4)), X(key::FunctionKey(5))}},
    {"F6 to F10",
     "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {X(key::FunctionKey(6)), X(key::FunctionKey(7)), X(key::FunctionKey(8)),
      X(key::FunctionKey(9)), X(key::FunctionKey(10))}},
    {"Shift-F3, xterm", "\x1b[1;2R", {X(key::kShiftF3)}},
    {"Shift-F3, older emulators", "\x1bO2R", {X(key::kShiftF3)}},
    {"Shift-F3, Linux console and rxvt", "\x1b[25~", {X(key::kShiftF3)}},
    {"Ctrl-Up, Alt-Left, Shift-Right",
     "\x1b[1;5A\x1b[1;3D\x1b[1;2C",
     {X(key::kCtrlUp), X(key::kAltLeft), X(key::kRight)}},
    {"Ctrl with Shift counts as Ctrl", "\x1b[1;6B", {X(key::kCtrlDown)}},
    {"rxvt shifted and Ctrl arrows", "\x1b[a\x1bOd", {X(key::kUp), X(key::kCtrlLeft)}},
    {"Alt letters as Esc prefix",
     "\x1b"
     "c\x1b"
     "C\x1bq",
     {X(key::kAltC), X(key::kAltC), X(key::AltLetter('q'))}},
    {"Alt digits as Esc prefix",
     "\x1b"
     "1\x1b"
     "0",
     {X(key::kAlt1), X(key::kAlt0)}},
    {"Alt with an arrow as Esc prefix", "\x1b\x1b[A", {X(key::kAltUp)}},
    {"Backspace as DEL and as BS", "\x7f\x08", {K(key::kBackspace), K(key::kBackspace)}},
    {"Enter, Tab, keypad Enter", "\r\t\x1bOM", {K(key::kEnter), K(key::kTab), K(key::kEnter)}},
    {"Ctrl-C is the keyboard break",
     "a\x03"
     "b",
     {K('a'), kBreak, K('b')}},
    {"other control bytes stay keys", "\x01\x1a\x1c", {K(1), K(key::kCtrlZ), K(28)}},
    {"Esc before a non-sequence byte", "\x1b!", {K(key::kEsc), K('!')}},
    {"two Escs",
     "\x1b\x1b"
     "a",
     {K(key::kEsc), X(key::AltLetter('a'))}},
    {"UTF-8 character with a code page byte", "\xc3\xa9\xc2\xa3", {K(0x82), K(0x9c)}},
    {"UTF-8 character without one is dropped",
     "\xe2\x82\xac"
     "x",
     {K('x')}},
    {"meta byte that is not UTF-8",
     "\xe3"
     "a",
     {X(key::kAltC), K('a')}},
    {"unknown CSI swallowed whole", "\x1b[?1;2c\x1b[200~z", {K('z')}},
    {"unknown SS3 swallowed",
     "\x1bOz"
     "q",
     {K('q')}},
};

// Every case is decoded with a wait of 0 ms, so no result here can come from the timeout that
// settles unfinished sequences.
TEST(KeyDecoder, DecodesEveryCompleteForm) {
  KeyDecoderSettings settings;
  for (const Case& c : kCompleteCases) {
    DecodedKeys out = DecodeKeys(c.bytes, 0, settings);
    EXPECT_EQ(Describe(out.events), Describe(c.keys)) << c.what;
    // The events alone would not show bytes left behind. The unknown CSI case, for instance,
    // yields only "z", yet all 14 of its bytes must count as consumed.
    EXPECT_EQ(out.consumed, c.bytes.size()) << c.what;
  }
}

// Input that ends inside a possible sequence: with less than the wait the
// tail stays for later; from the wait on it is decoded as what it is alone.
struct TailCase {
  const char* what;
  std::string bytes;
  // Bytes used up while the wait has not yet run out; the rest must stay with the caller.
  size_t consumedEarly;
  // All events of the late call, including those before the tail, because that call decodes the
  // same bytes again from the start.
  std::vector<InputEvent> keysLate;
};

// Once the wait is over, an unfinished sequence falls apart into its single keys: "\x1b[1;5" gives
// five. The lone 0xC3 without its top bit is 0x43, "C", hence Alt-C. In the last case the second
// Esc settles the first, so one byte is consumed early and only the second waits.
const std::vector<TailCase> kTailCases = {
    {"lone Esc", "\x1b", 0, {K(key::kEsc)}},
    {"Esc after a key", "a\x1b", 1, {K('a'), K(key::kEsc)}},
    {"CSI introducer", "\x1b[", 0, {K(key::kEsc), K('[')}},
    {"SS3 introducer is Alt-O", "\x1bO", 0, {X(key::AltLetter('o'))}},
    {"unfinished parameters", "\x1b[1;5", 0, {K(key::kEsc), K('['), K('1'), K(';'), K('5')}},
    {"Linux console prefix", "\x1b[[", 0, {K(key::kEsc), K('['), K('[')}},
    {"UTF-8 lead byte alone is meta", "\xc3", 0, {X(key::kAltC)}},
    {"Esc Esc", "\x1b\x1b", 1, {K(key::kEsc), K(key::kEsc)}},
};

TEST(KeyDecoder, UnfinishedSequenceWaitsExactlyTheSequenceWait) {
  KeyDecoderSettings settings;
  for (const TailCase& c : kTailCases) {
    // The two ends of the waiting range; the call after the loop uses exactly kSequenceWaitMs,
    // which pins the limit to the millisecond.
    for (unsigned waited : {0u, kSequenceWaitMs - 1}) {
      DecodedKeys early = DecodeKeys(c.bytes, waited, settings);
      EXPECT_EQ(early.consumed, c.consumedEarly) << c.what << " after " << waited << " ms";
    }
    DecodedKeys late = DecodeKeys(c.bytes, kSequenceWaitMs, settings);
    EXPECT_EQ(Describe(late.events), Describe(c.keysLate)) << c.what;
    EXPECT_EQ(late.consumed, c.bytes.size()) << c.what;
  }
}

TEST(KeyDecoder, SequenceSplitAcrossReadsDecodesOnceWhole) {
  KeyDecoderSettings settings;
  const std::string whole = "x\x1b[6;5~y";
  // Splits 1 to 7 of the 8 bytes, so neither half is ever empty.
  for (size_t split = 1; split < whole.size(); ++split) {
    std::string pending = whole.substr(0, split);
    DecodedKeys first = DecodeKeys(pending, 0, settings);
    // Only the consumed bytes go. Split at 3, the first call uses "x" and leaves Esc and "[",
    // which must stand before "6;5~y" again for the second call to see Ctrl-PgDn.
    pending.erase(0, first.consumed);
    pending += whole.substr(split);
    DecodedKeys second = DecodeKeys(pending, 0, settings);
    std::vector<InputEvent> all = first.events;
    all.insert(all.end(), second.events.begin(), second.events.end());
    EXPECT_EQ(Describe(all), Describe({K('x'), X(key::kCtrlPgDn), K('y')})) << "split at " << split;
  }
}

// "\x1b[4~" is End among the common forms, so getting F12 shows that the terminal's own entry
// wins. The second entry carries a modifier, which must turn Up into Alt-Up.
TEST(KeyDecoder, TerminalSequencesComeBeforeTheCommonForms) {
  KeyDecoderSettings settings;
  settings.terminalSequences = {{"\x1b[4~", NamedKey::kF12, 0}, {"\x1bXY", NamedKey::kUp, kAlt}};
  DecodedKeys out = DecodeKeys("\x1b[4~\x1bXY", 0, settings);
  EXPECT_EQ(Describe(out.events), Describe({X(key::FunctionKey(12)), X(key::kAltUp)}));
  // Without the "\x1bXY" entry these two bytes would be a complete Alt-X; as the beginning of a
  // configured sequence they must wait.
  DecodedKeys partial = DecodeKeys("\x1bX", 0, settings);
  EXPECT_EQ(partial.consumed, 0u);
}

// With UTF-8 off, a byte from 128 up is taken alone, with its top bit as Alt: 0xC3 is 0x43 "C",
// 0xE3 is 0x63 "c", 0xB1 is 0x31 "1" and 0xA9 is 0x29 ")".
TEST(KeyDecoder, EightBitBytesOutsideUtf8AreMetaKeys) {
  KeyDecoderSettings settings;
  settings.utf8 = false;
  DecodedKeys out = DecodeKeys("\xc3\xe3\xb1\xa9", 0, settings);
  // Alt-C twice, Alt-1, and a byte whose low half is no letter or digit.
  EXPECT_EQ(Describe(out.events), Describe({X(key::kAltC), X(key::kAltC), X(key::kAlt1)}));
  // Four bytes for three events: the one that names no key is consumed too, so it cannot block the
  // input after it.
  EXPECT_EQ(out.consumed, 4u);
}

// Codes run on along a letter row: "z" is 44, so "c" two keys further is 46, and the capital in
// the table shows that case does not matter. 0 means that the character has no Alt code.
TEST(KeyDecoder, AltScanCodesFollowTheKeyboardRows) {
  // Spelt as numbers: this pins the named table to the PC keyboard's codes.
  const std::vector<std::pair<char, uint8_t>> cases = {{'q', 16}, {'p', 25}, {'a', 30}, {'l', 38},
                                                       {'z', 44}, {'m', 50}, {'C', 46}, {'9', 128},
                                                       {'-', 0},  {'[', 0}};
  for (auto [ch, code] : cases) EXPECT_EQ(AltScanCode(static_cast<uint8_t>(ch)), code) << ch;
}

}  // namespace
