// The binder's commands. Each one prepares all of its outputs in memory and
// writes them only when nothing went wrong.
#include "binder/binder_run.h"

#include <memory>
#include <vector>

#include "binder/bind_statistics.h"
#include "binder/book_source.h"
#include "binder/command_line.h"
#include "binder/diagnostics.h"
#include "binder/file_access.h"
#include "binder/image_writer.h"
#include "binder/reader_slot.h"
#include "binder/source_extractor.h"
#include "manuscript/image_validation.h"

#ifndef BINDER_VERSION
#define BINDER_VERSION "unknown"
#endif

namespace {

struct Failed {
  std::string message;
};

std::span<const uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<uint8_t> ReadOrFail(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, bytes, error)) throw Failed{error};
  return bytes;
}

void WriteOrFail(const std::string& path, std::span<const uint8_t> bytes, FileMode mode) {
  std::string error = WriteFileAtomically(path, bytes, mode);
  if (!error.empty()) throw Failed{error};
}

// Parses and lays out the source; false when it has errors (all reported).
bool BindSource(const BinderOptions& options, ManuscriptImage& image, BindStatistics& statistics,
                std::ostream& err) {
  const std::string& path = options.input;
  std::vector<uint8_t> text;
  std::string error;
  if (!ReadSourceBytes(path, text, error)) throw Failed{error};
  Diagnostics diagnostics;
  BoundSource source =
      ReadBookSource({reinterpret_cast<const char*>(text.data()), text.size()},
                     KindOfSource(path, options.source), options.source, diagnostics);
  bool written = WriteImage(source, image, statistics, diagnostics);
  err << FormatDiagnostics(SourceName(path), diagnostics);
  if (diagnostics.HasErrors() || !written) return false;
  // A last guard: the reader refuses what its own check refuses.
  std::string problem = ValidateImage(image);
  if (!problem.empty()) throw Failed{"internal error, the image written is unsound: " + problem};
  return true;
}

// The reader executable's bytes with the image and settings in its slot.
std::vector<uint8_t> BoundReader(const BinderOptions& options, const std::string& readerPath,
                                 const ManuscriptImage& image) {
  std::string printer = options.printerPath.empty() ? std::string(bound_slot::kDefaultPrinterPath)
                                                    : options.printerPath;
  std::string problem = CheckPrinterPath(printer);
  if (!problem.empty()) throw Failed{problem};
  std::vector<uint8_t> reader = ReadOrFail(readerPath);
  size_t slot = LocateSlot(reader, problem);
  if (!problem.empty()) throw Failed{readerPath + ": " + problem};
  WriteSlot(reader, slot, image, printer);
  return reader;
}

int Bind(const BinderOptions& options, const std::string& defaultReaderPath, std::ostream& err) {
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  if (!BindSource(options, *image, statistics, err)) return kExitBadInput;
  std::vector<uint8_t> reader;
  if (!options.output.empty()) {
    std::string readerPath = options.readerPath.empty() ? defaultReaderPath : options.readerPath;
    reader = BoundReader(options, readerPath, *image);
  }
  if (!options.imageOutput.empty()) WriteOrFail(options.imageOutput, image->bytes, FileMode::kData);
  if (!options.output.empty()) WriteOrFail(options.output, reader, FileMode::kExecutable);
  return 0;
}

int Check(const BinderOptions& options, std::ostream& out, std::ostream& err) {
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  if (!BindSource(options, *image, statistics, err)) return kExitBadInput;
  out << FormatStatistics(SourceName(options.input), statistics);
  return 0;
}

// The start-up check lets lines share bytes of the text block. Written out
// line by line, such an image's source could be thousands of times larger
// than the block, and binding it again could never store the same bytes, so
// it is refused: every line's bytes must fit the block once.
std::string CheckLinesFitTheBlockOnce(const ManuscriptImage& image) {
  ManuscriptHeader header{const_cast<uint8_t*>(image.bytes.data())};
  const uint8_t* block = TextBlockOf(image);
  size_t total = 0;
  for (unsigned n = 1; n <= header.lineCount(); ++n) {
    size_t end = header.lineOffset(n);
    while (block[end] != 13) ++end;  // the start-up check found a line end
    total += end - header.lineOffset(n) + 1;
    if (total > layout::kTextBlockSize) {
      return "its lines overlap in the text block, so its source could not be bound again";
    }
  }
  return "";
}

// The image in a bound reader, or a raw image file as it is.
void ImageFromFile(const std::string& path, ManuscriptImage& image) {
  std::vector<uint8_t> bytes = ReadOrFail(path);
  if (FindSlots(bytes).empty()) {
    if (bytes.size() != layout::kImageSize) {
      throw Failed{path + " is neither a reader executable nor a " +
                   GroupedNumber(layout::kImageSize) + "-byte image"};
    }
    std::copy(bytes.begin(), bytes.end(), image.bytes.begin());
    return;
  }
  std::string problem;
  size_t slot = LocateSlot(bytes, problem);
  if (!problem.empty()) throw Failed{path + ": " + problem};
  ReadSlotImage(bytes, slot, image);
}

int Extract(const BinderOptions& options, std::ostream& out) {
  auto image = std::make_unique<ManuscriptImage>();
  ImageFromFile(options.input, *image);
  std::string problem = ValidateImage(*image);
  if (problem.empty()) problem = CheckLinesFitTheBlockOnce(*image);
  if (!problem.empty()) throw Failed{options.input + ": " + problem};
  std::string source = ExtractSource(*image);
  if (options.output.empty()) {
    out << source;
  } else {
    WriteOrFail(options.output, AsBytes(source), FileMode::kData);
  }
  return 0;
}

}  // namespace

int RunBinder(std::span<const std::string> args, const std::string& defaultReaderPath,
              std::ostream& out, std::ostream& err) {
  BinderOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    err << "binder: " << error << "\n"
        << "Try binder --help.\n";
    return kExitUsage;
  }
  try {
    switch (options.action) {
      case BinderAction::kHelp:
        out << UsageText();
        return 0;
      case BinderAction::kVersion:
        out << "binder " << BINDER_VERSION << "\n";
        return 0;
      case BinderAction::kCheck:
        return Check(options, out, err);
      case BinderAction::kExtract:
        return Extract(options, out);
      case BinderAction::kBind:
        return Bind(options, defaultReaderPath, err);
    }
  } catch (const Failed& failure) {
    err << "binder: " << failure.message << "\n";
  }
  return kExitBadInput;
}
