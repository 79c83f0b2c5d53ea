// The check of a reader executable before the binder copies it. A file that
// merely holds a slot is not enough: a reader cut short after its slot, or
// built for a machine the binder does not know, would be written out and
// then fail to start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "binder/reader_machine.h"

// The known machine whose ELF class, byte order and machine code `file`'s
// header gives; nullptr for any other file.
const ReaderMachine* ReaderMachineOf(std::span<const uint8_t> file);

// Empty when `file` is an ELF executable for one of the known machines,
// whose bytes cover everything its own headers describe (the header
// tables, every segment's and every section's bytes in the file), and whose
// slot at `slotOffset` lies in a segment that is loaded. Otherwise says
// what is wrong.
std::string CheckReaderExecutable(std::span<const uint8_t> file, size_t slotOffset);
