// The sources, damaged copies and steps the bad-input tests share.
#include "tests/reliability/reliability_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "binder/reader_slot.h"

std::string NumberedSource(unsigned lineCount, const std::string& settings) {
  std::string source = "@title Bad input\n@output both\n" + settings;
  for (unsigned n = 1; n <= lineCount; ++n) {
    source += "Line " + std::to_string(n) + " of the book\n";
  }
  return source;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opening at the end makes tellg give the file size. If the open failed, the size is 0 and the
  // seek and read below do nothing.
  std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

namespace {

bool WriteProgram(const std::string& path, const std::vector<uint8_t>& bytes) {
  {
    // The inner block closes the file before the caller can start it: Linux refuses to run a
    // program that is still open for writing.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // A newly created file has no execute permission, and the tests run these copies.
  return chmod(path.c_str(), 0755) == 0;
}

}  // namespace

bool DamageBoundImage(const std::string& reader, const std::string& damaged,
                      const std::function<void(ManuscriptImage&)>& damage) {
  std::vector<uint8_t> bytes = ReadBytes(reader);
  std::string problem;
  const size_t slot = LocateSlot(bytes, problem);
  if (!problem.empty()) return false;
  auto contents = std::make_unique<BoundSlot>();
  // An empty string means the slot was read; anything else is the reason it was not.
  if (!ReadSlot(bytes, slot, *contents).empty()) return false;
  damage(contents->image);
  WriteSlot(bytes, slot, *contents);
  return WriteProgram(damaged, bytes);
}

bool DamageSlotBytes(const std::string& reader, const std::string& damaged, size_t offset,
                     const std::string& replacement, bool checksumFits) {
  std::vector<uint8_t> bytes = ReadBytes(reader);
  std::string problem;
  const size_t slot = LocateSlot(bytes, problem);
  if (!problem.empty()) return false;
  std::copy(replacement.begin(), replacement.end(), bytes.data() + slot + offset);
  if (checksumFits) StampSlotChecksum(std::span(bytes).subspan(slot));
  return WriteProgram(damaged, bytes);
}

bool WaitForPage(PtyProgram& reader) {
  return reader.WaitUntil(
      [](const VtermScreen& s) { return s.RowText(s.rows()).find("<Q>uit") != std::string::npos; });
}

std::string BottomRow(const PtyProgram& reader) {
  return reader.screen().RowText(reader.screen().rows());
}

void QuitAndExpectTerminalBack(PtyProgram& reader) {
  reader.Type("q");
  // The modes are compared after the exit, once the reader has had its chance to restore them.
  EXPECT_EQ(reader.WaitForExit(), 0);
  EXPECT_EQ(reader.TerminalModes(), reader.TerminalModesAtStart());
  EXPECT_FALSE(reader.screen().alternateScreen());
  EXPECT_TRUE(reader.screen().cursorVisible());
}
