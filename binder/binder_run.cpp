// The binder's commands. Each one prepares all of its outputs in memory and
// writes them only when nothing went wrong.
#include "binder/binder_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "binder/bind_statistics.h"
#include "binder/book_source.h"
#include "binder/command_line.h"
#include "binder/diagnostics.h"
#include "binder/file_access.h"
#include "binder/image_writer.h"
#include "binder/input_limits.h"
#include "binder/output_file.h"
#include "binder/reader_executable.h"
#include "binder/reader_machine.h"
#include "binder/reader_slot.h"
#include "binder/source_extractor.h"
#include "binder/source_parser.h"
#include "common/terminal_quoting.h"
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

// Stops the command unless a read of at most `limit` bytes succeeded; a
// file over the limit is named with `kind`, what the limit is for ("a
// source").
void ExpectRead(ReadOutcome outcome, const std::string& name, size_t limit, const std::string& kind,
                const std::string& error) {
  if (outcome == ReadOutcome::kTooLarge) {
    throw Failed{name + " is larger than " + GroupedNumber(limit) + " bytes, the most " + kind +
                 " may have; it was not used"};
  }
  if (outcome == ReadOutcome::kFailed) throw Failed{error};
}

std::vector<uint8_t> ReadOrFail(const std::string& path, size_t limit, const std::string& kind) {
  std::vector<uint8_t> bytes;
  std::string error;
  ExpectRead(ReadWholeFile(path, limit, bytes, error), path, limit, kind, error);
  return bytes;
}

// Where an output goes, found before any work is done, so that a directory
// or a missing folder is reported at once and nothing else is written.
OutputTarget TargetOrFail(const std::string& path) {
  OutputTarget target;
  std::string problem;
  if (!FindOutputTarget(path, target, problem)) throw Failed{problem};
  return target;
}

void WriteOrFail(const OutputTarget& target, std::span<const uint8_t> bytes, FileMode mode) {
  std::string error = WriteOutput(target, bytes, mode);
  if (!error.empty()) throw Failed{error};
}

// What binding a source gives: the image a reader carries, stored with the
// table chosen for the book, and the bare image, stored with the built-in
// table, each when asked for.
struct BoundBook {
  std::unique_ptr<ManuscriptImage> readerImage = std::make_unique<ManuscriptImage>();
  BookTable table;
  std::unique_ptr<ManuscriptImage> bareImage = std::make_unique<ManuscriptImage>();
  BookProperties properties;  // the reader's: its tildes and its own glyphs
  BindStatistics statistics;  // of the reader's image, or of the bare one alone
  // Not written only for the limits of the whole text (too long, too many
  // lines): the statistics are complete.
  bool overLimitsOnly = false;
};

// A last guard: the reader refuses what its own check refuses.
void CheckLikeTheReader(const ManuscriptImage& image, const BookTable* table) {
  std::string problem = ValidateImage(image);
  if (problem.empty() && table != nullptr && table->own) {
    problem = ValidateFragmentTable(table->table);
  }
  if (!problem.empty()) throw Failed{"internal error, the image written is unsound: " + problem};
}

// Parses and lays out the source, for a reader (with the book's table), as a
// bare image (with the built-in one) or both; false when it has errors (all
// reported).
bool BindSource(const BinderOptions& options, bool forReader, bool bare, BoundBook& book,
                std::ostream& err) {
  const std::string& path = options.input;
  std::vector<uint8_t> text;
  std::string error;
  ExpectRead(ReadSourceBytes(path, input_limit::kSourceBytes, text, error), SourceName(path),
             input_limit::kSourceBytes, "a source", error);
  Diagnostics diagnostics;
  BoundSource source =
      ReadBookSource({reinterpret_cast<const char*>(text.data()), text.size()},
                     KindOfSource(path, options.source), options.source, diagnostics, path);
  book.properties = {source.tildesShown, source.glyphs};
  bool written = true;
  if (forReader) {
    written = WriteBookImage(source, options.tableRequest, *book.readerImage, book.table,
                             book.statistics, diagnostics);
  }
  if (bare && written) {
    BindStatistics statistics;
    written = WriteImage(source, *book.bareImage, statistics, diagnostics);
    if (!forReader) book.statistics = statistics;
  }
  err << FormatDiagnostics(SourceName(path), diagnostics);
  book.overLimitsOnly =
      !written &&
      std::all_of(diagnostics.items.begin(), diagnostics.items.end(), [](const Diagnostic& d) {
        return d.severity != Severity::kError || d.wholeText;
      });
  if (diagnostics.HasErrors() || !written) return false;
  if (forReader) CheckLikeTheReader(*book.readerImage, &book.table);
  if (bare) CheckLikeTheReader(*book.bareImage, nullptr);
  return true;
}

// One reader to write: where, copied from which stub, for which machine
// (nullptr: whichever known machine the stub named by --reader is for).
struct ReaderBook {
  std::string output;
  std::string readerPath;
  const ReaderMachine* machine = nullptr;
};

// The readers the command writes: one for -o, or with --for all one per
// machine, each named after its machine.
std::vector<ReaderBook> ReaderBooks(const BinderOptions& options, const StubFinder& defaultReader) {
  if (options.output.empty()) return {};
  std::vector<ReaderBook> books;
  if (options.forMachine == "all") {
    for (const ReaderMachine& machine : KnownMachines()) {
      books.push_back({BookNameFor(options.output, machine), defaultReader(machine), &machine});
    }
    return books;
  }
  const ReaderMachine* machine = MachineNamed(options.forMachine);
  if (!options.readerPath.empty()) {
    const std::string output =
        machine == nullptr ? options.output : SingleBookNameFor(options.output, *machine);
    books.push_back({output, options.readerPath, machine});
    return books;
  }
  if (machine == nullptr) machine = BinderMachine();
  if (machine == nullptr) {
    throw Failed{"the binder has no reader for the machine it runs on; name one with --for (" +
                 KnownMachineNames() + ")"};
  }
  books.push_back({SingleBookNameFor(options.output, *machine), defaultReader(*machine), machine});
  return books;
}

// The reader executable's bytes with the image, its table and the settings
// in its slot.
std::vector<uint8_t> BoundReader(const BinderOptions& options, const ReaderBook& target,
                                 const BoundBook& book) {
  const std::string& readerPath = target.readerPath;
  auto contents = std::make_unique<BoundSlot>();
  contents->image = *book.readerImage;
  contents->printerPath = options.printerPath.empty() ? std::string(bound_slot::kDefaultPrinterPath)
                                                      : options.printerPath;
  contents->ownTable = book.table.own;
  contents->table = book.table.table;
  contents->properties = book.properties;
  std::string problem = CheckPrinterPath(contents->printerPath);
  if (!problem.empty()) throw Failed{problem};
  std::vector<uint8_t> reader =
      ReadOrFail(readerPath, input_limit::kReaderBytes, "a reader executable");
  size_t slot = LocateSlot(reader, problem);
  if (!problem.empty()) throw Failed{readerPath + ": " + problem};
  problem = CheckReaderExecutable(reader, slot);
  if (!problem.empty()) throw Failed{readerPath + ": not a reader the binder can copy: " + problem};
  const ReaderMachine* machine = ReaderMachineOf(reader);
  if (target.machine != nullptr && machine != target.machine) {
    throw Failed{readerPath + ": it is a reader for " + machine->name + ", not for " +
                 target.machine->name + "; nothing was written"};
  }
  WriteSlot(reader, slot, *contents);
  return reader;
}

int Bind(const BinderOptions& options, const std::vector<ReaderBook>& readers, std::ostream& err) {
  BoundBook book;
  const bool forReader = !readers.empty(), bare = !options.imageOutput.empty();
  std::vector<OutputTarget> readerTargets;
  OutputTarget imageTarget;
  for (const ReaderBook& reader : readers) readerTargets.push_back(TargetOrFail(reader.output));
  if (bare) imageTarget = TargetOrFail(options.imageOutput);
  // Links that lead to one file not made yet are found only now.
  for (size_t i = 0; bare && i < readers.size(); ++i) {
    if (readerTargets[i].way == OutputWay::kReplace && imageTarget.way == OutputWay::kReplace &&
        readerTargets[i].file == imageTarget.file) {
      throw Failed{"-o and --image name the same file, " + readers[i].output +
                   "; nothing was written"};
    }
  }
  if (!BindSource(options, forReader, bare, book, err)) return kExitBadInput;
  // Every reader is made before any is written: a stub that fails its check
  // leaves all outputs untouched.
  std::vector<std::vector<uint8_t>> bound;
  for (const ReaderBook& reader : readers) bound.push_back(BoundReader(options, reader, book));
  if (bare) WriteOrFail(imageTarget, book.bareImage->bytes, FileMode::kData);
  for (size_t i = 0; i < readers.size(); ++i) {
    WriteOrFail(readerTargets[i], bound[i], FileMode::kExecutable);
  }
  return 0;
}

// The figures are printed whatever the faults: how far over the limits a
// text is with each table, and how large it is while other faults are being
// mended, is what its author needs to know.
int Check(const BinderOptions& options, std::ostream& out, std::ostream& err) {
  BoundBook book;
  const bool bound = BindSource(options, true, false, book, err);
  out << FormatStatistics(QuotedForTerminal(SourceName(options.input)), book.statistics);
  return bound ? 0 : kExitBadInput;
}

// The image in a bound reader with the fragment table it carries, or a bare
// image file as it is, read with the built-in table. A file of exactly an
// image's size is an image, whatever its text holds (a reader is always
// larger, its slot alone is); any other file must be a reader.
void ImageFromFile(const std::string& path, BoundSlot& slot) {
  std::vector<uint8_t> bytes =
      ReadOrFail(path, input_limit::kReaderBytes, "a bound reader or an image");
  if (bytes.size() == layout::kImageSize) {
    std::copy(bytes.begin(), bytes.end(), slot.image.bytes.begin());
    slot.ownTable = false;
    slot.table = kFragmentTable;
    slot.properties = {};
    return;
  }
  if (FindSlots(bytes).empty()) {
    throw Failed{path + " is neither a reader executable nor a " +
                 GroupedNumber(layout::kImageSize) + "-byte image"};
  }
  std::string problem;
  size_t offset = LocateSlot(bytes, problem, bound_slot::kFirstVersion);
  if (problem.empty()) problem = ReadSlot(bytes, offset, slot);
  if (!problem.empty()) throw Failed{path + ": " + problem};
}

// A last guard behind CheckExtractable: the source binds again with the same
// table without an error (lines wider than the page are warned about again),
// and the image it gives has this very source and the same properties. Only
// a slot no binder wrote can carry glyphs its source would not get back.
void ExpectSourceBindsBack(const std::string& path, const std::string& source,
                           const FragmentTable& table, const BookProperties& book) {
  Diagnostics diagnostics;
  BoundSource bound = ReadBookSource(source, SourceKind::kNative, {}, diagnostics);
  if (bound.glyphs != book.glyphs) {
    throw Failed{path +
                 ": its own glyphs are not the ones its text is given when it is bound, so "
                 "its source could not be bound again"};
  }
  auto image = std::make_unique<ManuscriptImage>();
  BindStatistics statistics;
  bool written = WriteImage(bound, table, *image, statistics, diagnostics);
  if (!written || diagnostics.HasErrors() || bound.tildesShown != book.tildesShown ||
      ExtractSource(*image, table, book) != source) {
    throw Failed{"internal error, the extracted source does not bind back to its image"};
  }
}

int Extract(const BinderOptions& options, std::ostream& out) {
  OutputTarget target;
  if (!options.output.empty()) target = TargetOrFail(options.output);
  auto slot = std::make_unique<BoundSlot>();
  ImageFromFile(options.input, *slot);
  std::string problem = CheckExtractable(slot->image, slot->table);
  if (!problem.empty()) throw Failed{options.input + ": " + problem};
  std::string source = ExtractSource(slot->image, slot->table, slot->properties);
  ExpectSourceBindsBack(options.input, source, slot->table, slot->properties);
  if (options.output.empty()) {
    out << source;
  } else {
    WriteOrFail(target, AsBytes(source), FileMode::kData);
  }
  return 0;
}

// For files that do not exist yet: the same path once "." and ".." and the
// links of its folders are resolved.
bool SamePathName(const std::string& a, const std::string& b) {
  // Made absolute first: a bare relative name of nothing that exists is
  // otherwise given back as it is.
  auto resolved = [](const std::string& path, std::error_code& failed) {
    std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return failed ? absolute : std::filesystem::weakly_canonical(absolute, failed);
  };
  std::error_code failedA, failedB;
  std::filesystem::path first = resolved(a, failedA), second = resolved(b, failedB);
  return !failedA && !failedB && first == second;
}

// The files a command reads, each with what it is to the command.
struct Input {
  std::string path;
  const char* role;
  bool readsStandardInput = false;  // a source "-"
};

// A command never writes over one of its own inputs (compared as files, so
// that a link or another name for an input counts), nor writes both of its
// outputs to one file.
void RefuseOutputsOverInputs(const BinderOptions& options, const std::vector<ReaderBook>& readers) {
  std::vector<Input> inputs;
  if (options.action == BinderAction::kExtract) {
    inputs.push_back({options.input, "the file it extracts from"});
  } else {
    inputs.push_back({options.input, "the source", options.input == "-"});
    for (const ReaderBook& reader : readers)
      inputs.push_back({reader.readerPath, "the reader it copies"});
  }
  std::vector<std::pair<const char*, const std::string*>> outputs;
  if (options.action == BinderAction::kExtract) outputs.push_back({"-o", &options.output});
  for (const ReaderBook& reader : readers) outputs.push_back({"-o", &reader.output});
  outputs.push_back({"--image", &options.imageOutput});
  for (auto [option, output] : outputs) {
    if (output->empty()) continue;
    for (const Input& input : inputs) {
      bool same = input.readsStandardInput ? IsOpenFile(STDIN_FILENO, *output)
                                           : IsSameFile(*output, input.path);
      if (same) {
        throw Failed{"the output " + *output + " (" + option + ") is the same file as " +
                     input.role + " " + SourceName(input.path) + "; nothing was written"};
      }
    }
  }
  for (const ReaderBook& reader : readers) {
    if (!options.imageOutput.empty() && (IsSameFile(reader.output, options.imageOutput) ||
                                         SamePathName(reader.output, options.imageOutput))) {
      throw Failed{"-o and --image name the same file, " + reader.output + "; nothing was written"};
    }
  }
}

}  // namespace

std::string BinderMessage(const std::string& text) {
  return "binder: " + QuotedForTerminal(text) + "\n";
}

int RunBinder(std::span<const std::string> args, const StubFinder& defaultReader, std::ostream& out,
              std::ostream& err) {
  BinderOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    err << BinderMessage(error) << "Try binder --help.\n";
    return kExitUsage;
  }
  // No input ends the binder with an uncaught exception: each becomes a
  // message and status 1, and an output is written only once it is whole.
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
        RefuseOutputsOverInputs(options, {});
        return Extract(options, out);
      case BinderAction::kBind: {
        const std::vector<ReaderBook> readers = ReaderBooks(options, defaultReader);
        RefuseOutputsOverInputs(options, readers);
        return Bind(options, readers, err);
      }
    }
  } catch (const Failed& failure) {
    err << BinderMessage(failure.message);
  } catch (const std::bad_alloc&) {
    err << BinderMessage("out of memory");
  } catch (const std::exception& exception) {
    err << BinderMessage(std::string("internal error: ") + exception.what());
  }
  return kExitBadInput;
}
