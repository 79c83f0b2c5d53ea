// The reader's entry point, for now a foundation: it loads the bound slot,
// checks the image and prints the header's fields, so that a bound reader can
// be inspected before the full-screen viewer takes over this file.
#include <cstdio>
#include <string>

#include "common/cp437.h"
#include "manuscript/image_validation.h"
#include "manuscript/manuscript_image.h"
#include "reader/bound_slot.h"

namespace {

// Code page 437 bytes as UTF-8, for a terminal.
std::string ToUtf8(const CountedString& text) {
  std::string out;
  for (uint8_t byte : text) {
    char32_t c = kCp437ToUnicode[byte];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

const char* OutputName(uint8_t permissions) {
  switch (permissions) {
    case 1:
      return "print";
    case 2:
      return "file";
    case 3:
      return "both";
    default:
      return "none";
  }
}

void PrintHeader(ManuscriptHeader header, const std::string& printerPath) {
  std::printf("Title: %s\n", ToUtf8(header.title()).c_str());
  std::printf("Lines: %u\n", header.lineCount());
  std::printf("Sections: %u\n", header.sectionCount());
  for (unsigned k = 1; k <= header.menuCount(); ++k) {
    std::printf("Menu title %u (line %u): %s\n", k, header.sectionFirstLine(k),
                ToUtf8(header.menuTitle(k)).c_str());
  }
  std::printf("Margin: %u\n", header.leftMargin());
  std::printf("Scheme: %u\n", header.schemeNumber());
  std::printf("Output: %s\n", OutputName(header.outputPermissions()));
  std::printf("Printer: %s\n", printerPath.c_str());
}

}  // namespace

int main() {
  static ManuscriptImage image;
  std::string printerPath;
  if (!LoadBoundSlot(image, printerPath)) {
    std::fprintf(stderr, "reader: the bound-manuscript slot of this reader is damaged\n");
    return 1;
  }
  std::string problem = ValidateImage(image);
  if (!problem.empty()) {
    std::fprintf(stderr, "reader: %s\n", problem.c_str());
    return 1;
  }
  PrintHeader(HeaderOf(image), printerPath);
  return 0;
}
