// Training a book's table on the lines that will be stored with it.
#include "binder/book_table.h"

#include <vector>

#include "binder/line_storage.h"
#include "packing/fragment_training.h"

StorageTally TallyWithTable(const BoundSource& source, const FragmentTable& table) {
  StorageTally tally;
  for (const SourceTextLine& line : source.lines) {
    // Each line is encoded in full just to be measured, and the encoded bytes are dropped.
    CountStoredLine(tally, line.bytes.size(),
                    StoreLine(line.bytes, source.compressed, table).size());
  }
  return tally;
}

namespace {

// True when no table can make the book fit: too many lines, or too many
// stored bytes by far with the built-in table.
bool FitsWithNoTable(const BoundSource& source, const StorageTally& builtIn) {
  return source.lines.size() > layout::kMaxLines || builtIn.storedBytes > kHopelessStoredBytes;
}

}  // namespace

BookTable ChooseBookTable(const BoundSource& source, TableRequest request, bool failed) {
  BookTable choice;
  choice.builtIn = TallyWithTable(source, kFragmentTable);
  if (request == TableRequest::kBuiltIn || !source.compressed) return choice;
  if (FitsWithNoTable(source, choice.builtIn)) {
    choice.untrained = Untrained::kNoRoom;
    return choice;
  }
  if (failed) {
    choice.untrained = Untrained::kFailed;
    return choice;
  }

  // Lines stored behind the plain-line marker never use a fragment.
  std::vector<TrainingLine> lines;
  for (const SourceTextLine& line : source.lines) {
    if (!NeedsPlainLineMarker(line.bytes)) lines.push_back({line.bytes, 1});
  }
  FragmentTrainingOptions options;
  options.textLimit = kTrainingTextLimit;
  const FragmentTable trained = TableOfFragments(TrainFragments(lines, options).fragments);
  choice.trained = true;
  choice.trainedTally = TallyWithTable(source, trained);
  if (choice.trainedTally.storedBytes < choice.builtIn.storedBytes) {
    choice.own = true;
    choice.table = trained;
  }
  return choice;
}
