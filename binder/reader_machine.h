// The machines the binder binds readers for, each known by the name an
// author gives with --for and by what its executables' headers say: ELF for
// Linux, PE for Windows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct ReaderMachine {
  const char* name;                // "linux-arm64"
  unsigned char elfClass;          // ELFCLASS64
  unsigned char byteOrder;         // ELFDATA2LSB
  uint16_t elfMachine;             // EM_AARCH64
  uint16_t peMachine = 0;          // a Windows machine's PE machine code; 0 for an ELF one
  const char* program = "reader";  // the stub's file name
};

std::span<const ReaderMachine> KnownMachines();
const ReaderMachine* MachineNamed(std::string_view name);
// The machine the binder itself runs on; nullptr when it binds for none of
// its kind.
const ReaderMachine* BinderMachine();
// "linux-x86_64 and linux-arm64", for messages.
std::string KnownMachineNames();
// What --for all writes for OUTPUT: OUTPUT-MACHINE ("book-linux-arm64"), and
// for Windows OUTPUT.exe.
std::string BookNameFor(const std::string& output, const ReaderMachine& machine);
// What --for MACHINE writes for OUTPUT: OUTPUT itself, and for Windows
// OUTPUT.exe unless it ends so already, since Windows runs only programs
// whose names end in .exe.
std::string SingleBookNameFor(const std::string& output, const ReaderMachine& machine);
