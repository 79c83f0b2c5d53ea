// The check of a Windows reader before the binder copies it: a Portable
// Executable for x86-64 whose bytes cover everything its headers describe and
// whose slot lies in the raw data of one of its sections, which Windows loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// True when `file` starts as a Windows (or DOS) program does, with "MZ".
bool LooksLikePeExecutable(std::span<const uint8_t> file);

// The machine code of a PE executable's file header; 0 when `file` is none
// or is cut before it.
uint16_t PeMachineOf(std::span<const uint8_t> file);

// Empty when `file` is a PE executable for x86-64 (machine 8664h) whose
// section table and every section's raw data lie within the file, and whose
// slot at `slotOffset` lies wholly inside one section's raw data. Otherwise
// says what is wrong.
std::string CheckPeExecutable(std::span<const uint8_t> file, size_t slotOffset);
