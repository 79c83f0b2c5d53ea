// The keys the soak types: every form the reader's key decoder knows (xterm,
// rxvt and Linux console sequences with their modifiers, SS3 and keypad
// forms, Alt as an Esc prefix, control bytes, UTF-8 and stray 8-bit bytes),
// sequences the decoder swallows, pastes and sequences cut off part way.
//
// Three bytes are never typed at random: Ctrl-C (the keyboard break ends the
// program; some sessions end with it on purpose), Ctrl-Z (it stops the
// program) and Q (it quits). Nor is '/', by itself or as the keypad's '/', so
// that a file name typed at random always names a file in the session's own
// scratch folder.
#pragma once

#include <cstdint>
#include <random>
#include <string>

using SoakRandom = std::mt19937_64;

// One random key: the bytes a terminal sends for it.
std::string RandomKey(SoakRandom& random);

// A burst of printable text as a paste delivers it (ASCII and UTF-8).
std::string RandomPaste(SoakRandom& random, size_t length);

// Letters that neither answer the quit question nor quit: a to z but N, Q, Y.
std::string HarmlessLetters(SoakRandom& random, int count);

// The first part of a multi-byte key (an escape sequence or a UTF-8
// character), cut before its end.
std::string CutOffSequence(SoakRandom& random);
