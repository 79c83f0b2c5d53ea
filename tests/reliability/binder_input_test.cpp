// Bad images handed to the binder's extract command. The start-up check lets
// lines share bytes of the text block; written out line by line, such an
// image's source would be up to 16,800 times the block (gigabytes from a
// 101,458-byte file), and it could never be bound again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "manuscript/image_validation.h"
#include "tests/reliability/reliability_fixture.h"

namespace {

// An image whose `lineCount` lines start at offsets 0, 1, 2, ... of one
// long line that fills the block.
std::unique_ptr<ManuscriptImage> OverlappingLines(unsigned lineCount) {
  auto image = std::make_unique<ManuscriptImage>();
  ManuscriptHeader h = HeaderOf(*image);
  h.setReservedByte(1);
  h.setLineCount(static_cast<uint16_t>(lineCount));
  for (unsigned n = 1; n <= lineCount; ++n) h.setLineOffset(n, static_cast<uint16_t>(n - 1));
  uint8_t* block = image->bytes.data() + layout::kHeaderSize;
  for (size_t at = 0; at + 1 < layout::kTextBlockSize; ++at) block[at] = 0xB0;  // "░"
  block[layout::kTextBlockSize - 1] = 13;
  return image;
}

struct BinderRun {
  int status;
  std::string errors;
};

BinderRun Extract(const fs::path& folder, const ManuscriptImage& image, const fs::path& output) {
  const fs::path input = folder / "damaged.img";
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.bytes.data()), layout::kImageSize);
  const fs::path errors = folder / "errors.txt";
  const std::string command = BuiltProgram("bin/binder") + " --extract " + input.string() + " -o " +
                              output.string() + " 2>" + errors.string();
  const int raw = std::system(command.c_str());
  std::stringstream text;
  text << std::ifstream(errors).rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(BinderInput, AnImageWhoseLinesOverlapIsNotExtracted) {
  ScratchFolder folder;
  for (unsigned lineCount : {2u, 16800u}) {
    SCOPED_TRACE(std::to_string(lineCount) + " lines");
    const auto image = OverlappingLines(lineCount);
    ASSERT_EQ(ValidateImage(*image), "");  // the reader itself would show it
    const fs::path output = folder.path / "source.txt";
    const BinderRun run = Extract(folder.path, *image, output);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("lines overlap"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST(BinderInput, LinesThatFitTheBlockOnceAreExtracted) {
  ScratchFolder folder;
  // One line of the whole block: as large as an image's text can be.
  const auto image = OverlappingLines(1);
  const fs::path output = folder.path / "source.txt";
  const BinderRun run = Extract(folder.path, *image, output);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::stringstream source;
  source << std::ifstream(output).rdbuf();
  EXPECT_NE(source.str().find("░░░░"), std::string::npos);
}

}  // namespace
