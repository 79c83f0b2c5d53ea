// The check of a reader executable before the binder copies it. A file that
// merely holds a slot is not enough: a reader cut short after its slot, or
// built for another machine, would be written out and then fail to start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The name of the machine the binder binds readers for ("x86-64").
const char* ReaderMachineName();

// Empty when `file` is an ELF executable for the machine and word size the
// binder itself runs on, whose bytes cover everything its own headers
// describe (the header tables, every segment's and every section's bytes in
// the file), and whose slot at `slotOffset` lies in a segment that is
// loaded. Otherwise says what is wrong.
std::string CheckReaderExecutable(std::span<const uint8_t> file, size_t slotOffset);
