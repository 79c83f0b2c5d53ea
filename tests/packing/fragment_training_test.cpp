// Fragment table training: the table it gives is one the reader accepts, what
// it reports storing is what the encoder really stores, it repeats itself
// exactly, and on real text it beats the built-in table by a wide margin.
#include "packing/fragment_training.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manuscript/image_validation.h"
#include "packing/fragment_encoder.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<TrainingLine> LinesOf(const std::vector<std::string>& texts, uint32_t weight = 1) {
  std::vector<TrainingLine> lines;
  for (const std::string& text : texts) lines.push_back({Bytes(text), weight});
  return lines;
}

// Stored bytes of the lines with the table, line ends not counted, each line
// counted as often as its weight says.
uint64_t EncodedTotal(const std::vector<TrainingLine>& lines, const FragmentTable& table) {
  uint64_t total = 0;
  for (const TrainingLine& line : lines) total += EncodedLength(line.bytes, table) * line.weight;
  return total;
}

// The plain ASCII lines of a corpus book in the repository (as the binder
// would encode them: no byte from 127 up, no leading byte 1).
std::vector<std::string> BookLines(const char* name) {
  const char* source = std::getenv("READER_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(source ? source : ".") / "corpus" / name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool plain = !line.empty() && line[0] == 1;
    for (uint8_t c : Bytes(line)) plain = plain || c >= kFirstFragmentCode;
    if (!plain) lines.push_back(line);
  }
  return lines;
}

TEST(FragmentTraining, ARealBookGetsAValidTableThatBeatsTheBuiltInOne) {
  const std::vector<std::string> book = BookLines("kjv_Ruth.txt");
  ASSERT_GT(book.size(), 200u) << "corpus/kjv_Ruth.txt is missing";
  const std::vector<TrainingLine> lines = LinesOf(book);
  const FragmentTraining trained = TrainFragments(lines);
  ASSERT_EQ(trained.fragments.size(), kFragmentCount);
  const FragmentTable table = TableOfFragments(trained.fragments);
  EXPECT_EQ(ValidateFragmentTable(table), "");
  // What training reports is what the encoder stores with the table.
  EXPECT_EQ(trained.storedBytes, EncodedTotal(lines, table));
  // Strongest first, and every fragment saves something.
  for (size_t k = 0; k < trained.fragments.size(); ++k) {
    EXPECT_GT(trained.fragments[k].saving, 0) << trained.fragments[k].text;
    if (k > 0) {
      EXPECT_LE(trained.fragments[k].saving, trained.fragments[k - 1].saving);
    }
  }
  // A tenth fewer bytes than the built-in table at the least.
  EXPECT_LT(trained.storedBytes * 10, EncodedTotal(lines, kFragmentTable) * 9);
}

// The saving reported for each fragment is what the encoder really stores
// more without it: training measures a change by parsing only the part of a
// line around the runs concerned, and any slip there shows here. Lines with
// tabs and attribute codes between the words, and with a run many times
// over, give parses that take long to fall back in step.
TEST(FragmentTraining, EachFragmentSavesWhatTheEncoderStoresMoreWithoutIt) {
  std::vector<std::string> texts = BookLines("kjv_Ruth.txt");
  ASSERT_GT(texts.size(), 200u);
  for (int k = 0; k < 40; ++k) {
    texts.push_back("\tthe the\x06 theth\x05ethe " + std::to_string(k) + " and they went");
    texts.push_back(std::string(static_cast<size_t>(k), 'e') + "thereupon" +
                    std::string(static_cast<size_t>(40 - k), 'h'));
  }
  const std::vector<TrainingLine> lines = LinesOf(texts);
  const FragmentTraining trained = TrainFragments(lines);
  ASSERT_EQ(trained.fragments.size(), kFragmentCount);
  for (size_t k = 0; k < trained.fragments.size(); ++k) {
    std::vector<TrainedFragment> without = trained.fragments;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(k));
    const uint64_t stored = EncodedTotal(lines, TableOfFragments(without));
    EXPECT_EQ(static_cast<int64_t>(stored - trained.storedBytes), trained.fragments[k].saving)
        << '"' << trained.fragments[k].text << '"';
  }
}

TEST(FragmentTraining, TheSameLinesGiveTheSameTable) {
  const std::vector<std::string> book = BookLines("kjv_Jonah.txt");
  ASSERT_FALSE(book.empty());
  const std::vector<TrainingLine> lines = LinesOf(book);
  const FragmentTable first = TableOfFragments(TrainFragments(lines).fragments);
  const FragmentTable second = TableOfFragments(TrainFragments(lines).fragments);
  EXPECT_TRUE(first == second);
  // Neither does the order of the lines matter, nor whether a line is given
  // twice or once with weight 2.
  std::vector<std::string> reversed(book.rbegin(), book.rend());
  EXPECT_TRUE(TableOfFragments(TrainFragments(LinesOf(reversed)).fragments) == first);
  std::vector<std::string> twice = book;
  twice.insert(twice.end(), book.begin(), book.end());
  EXPECT_TRUE(TableOfFragments(TrainFragments(LinesOf(twice)).fragments) ==
              TableOfFragments(TrainFragments(LinesOf(book, 2)).fragments));
}

// Measures and restarts run side by side, but the table, what it stores and
// even the work done are the same on any number of threads.
TEST(FragmentTraining, TheTableIsTheSameOnAnyNumberOfThreads) {
  const std::vector<std::string> book = BookLines("kjv_Ruth.txt");
  ASSERT_GT(book.size(), 200u);
  const std::vector<TrainingLine> lines = LinesOf(book);
  FragmentTrainingOptions options;
  unsigned restartRounds = 0;
  options.progress = [&](const std::string& stage, uint64_t) {
    restartRounds += stage.rfind("restarts", 0) == 0;
  };
  options.threads = 1;
  const FragmentTraining alone = TrainFragments(lines, options);
  EXPECT_GT(restartRounds, 0u) << "no restarts were tried";
  for (unsigned threads : {2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    options.threads = threads;
    const FragmentTraining crew = TrainFragments(lines, options);
    EXPECT_TRUE(TableOfFragments(crew.fragments) == TableOfFragments(alone.fragments));
    EXPECT_EQ(crew.storedBytes, alone.storedBytes);
    EXPECT_EQ(crew.encodedBytes, alone.encodedBytes);
  }
}

// Codes, tabs, "~", line ends and bytes from 127 up never get into a
// fragment, however often they repeat; runs between them do.
TEST(FragmentTraining, FragmentsHoldOnlyFragmentCharacters) {
  std::vector<std::string> texts;
  for (int k = 0; k < 50; ++k) {
    texts.push_back(
        "\x06"
        "bold\x05\t~~~~ \x10it\x11\x03u\x04 \x7F\x7F\x7F tail end");
  }
  const FragmentTraining trained = TrainFragments(LinesOf(texts));
  ASSERT_FALSE(trained.fragments.empty());
  for (const TrainedFragment& fragment : trained.fragments) {
    EXPECT_GE(fragment.text.size(), 2u);
    EXPECT_LE(fragment.text.size(), kMaxFragmentLength);
    for (uint8_t c : Bytes(fragment.text)) {
      EXPECT_TRUE(IsFragmentCharacter(c)) << "\"" << fragment.text << "\" holds byte " << int(c);
    }
  }
  EXPECT_EQ(ValidateFragmentTable(TableOfFragments(trained.fragments)), "");
}

// Text with fewer runs than codes gives fewer fragments; the table fills the
// rest with single characters, which the encoder never writes.
TEST(FragmentTraining, SmallTextsGiveFewerFragmentsAndAFullValidTable) {
  const struct {
    const char* what;
    std::vector<std::string> texts;
    size_t mostFragments;
    uint64_t stored;
  } cases[] = {
      {"nothing at all", {}, 0, 0},
      {"no run of two", {"a", "\t", "~", ""}, 0, 3},
      // The fewest pieces there are: one fragment for a line of five, three
      // for a line of fifteen.
      {"one short line", {"abcab"}, 9, 1},
      {"a few words", {"one two one two", "two"}, 40, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TrainingLine> lines = LinesOf(c.texts);
    const FragmentTraining trained = TrainFragments(lines);
    EXPECT_LE(trained.fragments.size(), c.mostFragments);
    EXPECT_EQ(trained.storedBytes, c.stored);
    const FragmentTable table = TableOfFragments(trained.fragments);
    EXPECT_EQ(ValidateFragmentTable(table), "");
    EXPECT_EQ(EncodedTotal(lines, table), c.stored);
  }
}

// Beyond the text limit training reads every k-th line, spread over the text.
TEST(FragmentTraining, ALongTextIsReadEveryKthLine) {
  const std::vector<std::string> book = BookLines("kjv_Esther.txt");
  ASSERT_GT(book.size(), 400u);
  size_t bytes = 0;
  for (const std::string& line : book) bytes += line.size();
  FragmentTrainingOptions limited;
  limited.textLimit = bytes / 3;  // every fourth line
  std::vector<std::string> everyFourth;
  for (size_t k = 0; k < book.size(); k += 4) everyFourth.push_back(book[k]);
  EXPECT_TRUE(TableOfFragments(TrainFragments(LinesOf(book), limited).fragments) ==
              TableOfFragments(TrainFragments(LinesOf(everyFourth)).fragments));
}

// More work never leaves a worse table, and no work leaves the greedy start.
TEST(FragmentTraining, MoreWorkStoresNoMore) {
  const std::vector<std::string> book = BookLines("kjv_Jonah.txt");
  ASSERT_FALSE(book.empty());
  const std::vector<TrainingLine> lines = LinesOf(book);
  uint64_t previous = UINT64_MAX;
  for (uint64_t work : std::initializer_list<uint64_t>{0, 100, 3000}) {
    FragmentTrainingOptions options;
    options.workPerByte = work;
    const uint64_t stored = TrainFragments(lines, options).storedBytes;
    EXPECT_LE(stored, previous) << work;
    previous = stored;
  }
}

}  // namespace
