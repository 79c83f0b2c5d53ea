// Finding the one bound-manuscript slot in an executable, writing it, and
// the built reader and guide that carry it.
#include "binder/reader_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/binder/binder_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A stand-in executable: filler bytes with a slot (marker and version 1) at
// each of the given offsets.
Bytes FakeExecutable(size_t size, std::vector<size_t> slots, uint32_t version = 1) {
  Bytes file(size);
  for (size_t i = 0; i < size; ++i) file[i] = static_cast<uint8_t>(i * 7 + 3);
  auto marker = SlotMarker();
  for (size_t at : slots) {
    std::copy(marker.begin(), marker.end(), file.begin() + at);
    if (at + bound_slot::kImageOffset > size) continue;
    for (int k = 0; k < 4; ++k)
      file[at + bound_slot::kVersionOffset + k] = (version >> (8 * k)) & 255;
  }
  return file;
}

size_t Occurrences(const Bytes& file, const std::array<uint8_t, bound_slot::kMarkerSize>& m) {
  size_t count = 0;
  for (auto at = file.begin(); (at = std::search(at, file.end(), m.begin(), m.end())) != file.end();
       ++at) {
    ++count;
  }
  return count;
}

struct SlotCase {
  std::string name;
  Bytes file;
  std::string error;  // empty: the slot is found
};

class LocatingTheSlot : public testing::TestWithParam<SlotCase> {};

TEST_P(LocatingTheSlot, FindsExactlyOneOrSaysWhy) {
  std::string error;
  size_t offset = LocateSlot(GetParam().file, error);
  if (GetParam().error.empty()) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(offset, 1000u);
  } else {
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  }
}

std::vector<SlotCase> SlotCases() {
  const size_t big = 3 * bound_slot::kSlotSize;
  Bytes markerInImage = FakeExecutable(big, {1000});
  auto marker = SlotMarker();
  std::copy(marker.begin(), marker.end(), markerInImage.begin() + 1000 + 5000);
  return {
      {"One", FakeExecutable(big, {1000}), ""},
      {"MarkerInsideTheSlotIsItsImage", markerInImage, ""},
      {"None", FakeExecutable(big, {}), "no bound-manuscript slot found"},
      {"Two", FakeExecutable(big, {1000, 1000 + bound_slot::kSlotSize + 10}),
       "2 bound-manuscript slots found where a reader has exactly one"},
      {"CutShort", FakeExecutable(bound_slot::kSlotSize, {1000}), "cut short"},
      {"OtherVersion", FakeExecutable(big, {1000}, 7), "has version 7"},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, LocatingTheSlot, testing::ValuesIn(SlotCases()),
                         [](const auto& info) { return info.param.name; });

TEST(ReaderSlot, WriteThenReadGivesTheImageAndPrinterPath) {
  Bytes file = FakeExecutable(2 * bound_slot::kSlotSize, {1000});
  Bytes before = file;
  auto image = std::make_unique<ManuscriptImage>();
  for (size_t i = 0; i < image->bytes.size(); ++i) image->bytes[i] = static_cast<uint8_t>(i % 251);
  WriteSlot(file, 1000, *image, "/dev/usb/lp1");

  auto back = std::make_unique<ManuscriptImage>();
  ReadSlotImage(file, 1000, *back);
  EXPECT_TRUE(back->bytes == image->bytes);
  EXPECT_EQ(ReadSlotPrinterPath(file, 1000), "/dev/usb/lp1");
  // The rest of the path field is zero; nothing outside the slot changed.
  size_t path = 1000 + bound_slot::kPrinterPathOffset;
  for (size_t i = path + 12; i < path + bound_slot::kPrinterPathSize; ++i) ASSERT_EQ(file[i], 0);
  EXPECT_TRUE(
      std::equal(before.begin(), before.begin() + 1000 + bound_slot::kImageOffset, file.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 1000 + bound_slot::kSlotSize, before.end(),
                         file.begin() + 1000 + bound_slot::kSlotSize));
}

TEST(ReaderSlot, PrinterPathRules) {
  struct Case {
    std::string path;
    std::string problem;  // empty: accepted
  };
  const Case cases[] = {
      {"/dev/lp0", ""},
      {"/dev/usb/lp1", ""},
      {"/" + std::string(254, 'p'), ""},
      {"/dev/drucker-\xC3\xBC", ""},  // "ü": printable UTF-8
      {"", "must be an absolute path"},
      {"lp0", "must be an absolute path"},
      {"/" + std::string(255, 'p'), "is 256 bytes long; at most 255 fit"},
      {std::string("/dev/\0lp", 8), "holds a NUL"},
      {"/dev/lp0\n", "holds the control character U+000A (byte 9)"},
      {"/dev/\x1B]0;x\x07", "holds the control character U+001B (byte 6)"},
      {"/dev/lp\x7F", "holds the control character U+007F (byte 8)"},
      {"/dev/\xC2\x9B"
       "2J",
       "holds the control character U+009B (byte 6)"},
      {"/dev/\x9B"
       "2J",
       "is not UTF-8 text (byte 6 is 0x9B)"},
      {"/dev/lp\xC3", "is not UTF-8 text (byte 8 is 0xC3)"},
  };
  for (const Case& c : cases) {
    std::string problem = CheckPrinterPath(c.path);
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "") << testing::PrintToString(c.path);
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos)
          << testing::PrintToString(c.path) << ": " << problem;
    }
  }
}

TEST(BuiltReader, HoldsTheMarkerExactlyOnceAndAnEmptySlot) {
  Bytes reader = ReadBytes(BinaryDir() / "bin" / "reader");
  EXPECT_EQ(Occurrences(reader, SlotMarker()), 1u);
  std::string error;
  size_t slot = LocateSlot(reader, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(ReadSlotPrinterPath(reader, slot), "/dev/lp0");
  auto image = std::make_unique<ManuscriptImage>();
  ReadSlotImage(reader, slot, *image);
  EXPECT_TRUE(
      std::all_of(image->bytes.begin(), image->bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(BuiltReader, TheBinderItselfHoldsNoMarker) {
  Bytes binder = ReadBytes(BinaryDir() / "bin" / "binder");
  EXPECT_EQ(Occurrences(binder, SlotMarker()), 0u);
}

TEST(BuiltReader, UnboundReaderSaysSo) {
  BinderResult r = RunProgram(BinaryDir() / "bin" / "reader", {});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no manuscript is bound into this reader"), std::string::npos) << r.err;
}

// The build binds manuscripts/guide.md as it stands, and the guide runs: with
// its output going to a pipe it writes two empty lines and then every line.
TEST(BuiltReader, TheGuideCarriesTheGuideSource) {
  BindOutcome guide = BindMarkdown(ReadText(SourceDir() / "manuscripts" / "guide.md"));
  ASSERT_TRUE(guide.written) << guide.messages;
  Bytes bound = ReadBytes(BinaryDir() / "guide");
  std::string error;
  size_t slot = LocateSlot(bound, error);
  ASSERT_EQ(error, "");
  auto image = std::make_unique<ManuscriptImage>();
  ReadSlotImage(bound, slot, *image);
  EXPECT_TRUE(image->bytes == guide.image->bytes);
  EXPECT_EQ(ReadSlotPrinterPath(bound, slot), "/dev/lp0");
  ASSERT_GE(guide.header().menuCount(), 3);

  BinderResult r = RunProgram(BinaryDir() / "guide", {});
  ASSERT_EQ(r.status, 0) << r.err;
  size_t lineEnds = 0;
  for (size_t at = 0; (at = r.out.find("\r\n", at)) != std::string::npos; at += 2) ++lineEnds;
  EXPECT_EQ(lineEnds, guide.header().lineCount() + 2u);
}

}  // namespace
