// The line encoder: what it writes must expand back to the line, use only the
// table's codes, never hold a line end, and be the shortest form there is.
#include "packing/fragment_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "manuscript/fragment_table.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Expansion by the table alone: each fragment code becomes its entry.
std::string Expand(const std::vector<uint8_t>& stored, const FragmentTable& table) {
  std::string plain;
  for (uint8_t byte : stored) {
    if (IsFragmentCode(byte)) {
      plain += FragmentText(table, byte);
    } else {
      plain += static_cast<char>(byte);
    }
  }
  return plain;
}

// A table holding `texts` at the given codes; every other entry is unused
// (length 0), which the encoder must never write.
FragmentTable SparseTable(const std::vector<std::pair<uint8_t, std::string>>& texts) {
  FragmentTable table{};
  for (const auto& [code, text] : texts) {
    FragmentEntry& entry = table[code - kFirstFragmentCode];
    entry[0] = static_cast<uint8_t>(text.size());
    for (size_t k = 0; k < text.size(); ++k) entry[1 + k] = static_cast<uint8_t>(text[k]);
  }
  return table;
}

// The fewest pieces found by trying every way of cutting the line: a piece is
// one character or the text of some used entry.
size_t ExhaustiveShortest(const std::string& line, const FragmentTable& table) {
  std::set<std::string> fragments;
  for (unsigned code = kFirstFragmentCode; code <= kLastFragmentCode; ++code) {
    const std::string_view text = FragmentText(table, static_cast<uint8_t>(code));
    if (!text.empty()) fragments.emplace(text);
  }
  const size_t n = line.size();
  if (n == 0) return 0;
  size_t best = n;
  // Bit k of `cuts` set: a piece ends after character k.
  for (uint32_t cuts = 0; cuts < (1u << (n - 1)); ++cuts) {
    size_t pieces = 0, start = 0;
    bool usable = true;
    for (size_t k = 0; k < n && usable; ++k) {
      if (k + 1 < n && !(cuts & (1u << k))) continue;
      const std::string piece = line.substr(start, k + 1 - start);
      usable = piece.size() == 1 || fragments.count(piece) > 0;
      ++pieces;
      start = k + 1;
    }
    if (usable && pieces < best) best = pieces;
  }
  return best;
}

// Fragments that overlap and nest, so that the longest match at a position is
// often the wrong choice.
const FragmentTable& OverlappingTable() {
  static const FragmentTable table = SparseTable({{127, "ab"},
                                                  {140, "ba"},
                                                  {151, "aba"},
                                                  {163, "bab"},
                                                  {180, "abab"},
                                                  {199, "aaaaa"},
                                                  {211, "ca"},
                                                  {230, "bcab"},
                                                  {254, "c"}});
  return table;
}

std::string RandomLine(std::mt19937& random, size_t length, const std::string& alphabet) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string line;
  for (size_t k = 0; k < length; ++k) line += alphabet[pick(random)];
  return line;
}

// A few hand-picked lines, then the ASCII lines of two corpus books.
std::vector<std::string> RealLines() {
  std::vector<std::string> lines = {
      "Ruth1:1 Now it came to pass in the days when the judges ruled, that",
      "   However, hackers avoid the unimaginative verb-making techniques",
      "   things. Hackers have a strong aversion to bureaucratic bafflegab and",
      "",
      "     * win -> winnitude, winnage",
  };
  const char* source = std::getenv("READER_SOURCE_DIR");
  const std::filesystem::path corpus = std::filesystem::path(source ? source : ".") / "corpus";
  for (const char* name : {"kjv_Jonah.txt", "jargon.txt"}) {
    std::ifstream in(corpus / name);
    EXPECT_TRUE(in.good()) << "cannot read " << (corpus / name);
    std::string line;
    while (std::getline(in, line) && lines.size() < 6000) {
      bool ascii = !line.empty() && line[0] != 1;
      for (uint8_t c : Bytes(line)) ascii = ascii && c < kFirstFragmentCode && c != 13;
      if (ascii) lines.push_back(line);
    }
  }
  return lines;
}

TEST(FragmentEncoder, RealLinesExpandBackAndAgreeOnLength) {
  const std::vector<std::string> lines = RealLines();
  size_t raw = 0, stored = 0;
  for (const std::string& line : lines) {
    const std::vector<uint8_t> encoded = EncodeLine(Bytes(line), kFragmentTable);
    ASSERT_EQ(Expand(encoded, kFragmentTable), line);
    ASSERT_EQ(EncodedLength(Bytes(line), kFragmentTable), encoded.size()) << line;
    raw += line.size();
    stored += encoded.size();
  }
  // English text must actually shrink under the built-in table.
  EXPECT_LT(stored * 10, raw * 7);
}

TEST(FragmentEncoder, EmptyLineStoresNothing) {
  EXPECT_TRUE(EncodeLine({}, kFragmentTable).empty());
  EXPECT_EQ(EncodedLength({}, kFragmentTable), 0u);
}

TEST(FragmentEncoder, MatchesExhaustiveSearchOnShortLines) {
  std::mt19937 random(20240611);
  const FragmentTable& table = OverlappingTable();
  for (unsigned trial = 0; trial < 400; ++trial) {
    const std::string line = RandomLine(random, 1 + trial % 14, "abcd");
    const std::vector<uint8_t> encoded = EncodeLine(Bytes(line), table);
    ASSERT_EQ(encoded.size(), ExhaustiveShortest(line, table)) << line;
    ASSERT_EQ(EncodedLength(Bytes(line), table), encoded.size()) << line;
    ASSERT_EQ(Expand(encoded, table), line);
  }
}

TEST(FragmentEncoder, ChoosesTheShorterParseOverTheLongestMatch) {
  // Taking the longest match at each position would store "abcab" as
  // "ab" "c" "ab" (3) and "baaaaa" as "ba" and four literals (5).
  struct Case {
    std::string line;
    size_t shortest;
  };
  const Case cases[] = {
      {"abcab", 2}, {"baaaaa", 2}, {"abaaaaa", 2}, {"ababcab", 2}, {"caaaaab", 3}, {"dddd", 4},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> encoded = EncodeLine(Bytes(c.line), OverlappingTable());
    EXPECT_EQ(encoded.size(), c.shortest) << c.line;
    EXPECT_EQ(EncodedLength(Bytes(c.line), OverlappingTable()), c.shortest) << c.line;
    EXPECT_EQ(Expand(encoded, OverlappingTable()), c.line);
  }
}

TEST(FragmentEncoder, LongLinesAgreeBetweenBothForms) {
  // Lines much longer than a fragment exercise the forward pass's rolling
  // costs against the backward pass that builds the bytes.
  std::mt19937 random(7);
  for (size_t length : {9u, 64u, 255u, 1000u}) {
    const std::string line = RandomLine(random, length, "ababcabaa");
    const std::vector<uint8_t> encoded = EncodeLine(Bytes(line), OverlappingTable());
    EXPECT_EQ(EncodedLength(Bytes(line), OverlappingTable()), encoded.size()) << length;
    EXPECT_EQ(Expand(encoded, OverlappingTable()), line);
  }
}

TEST(FragmentEncoder, WritesOnlyUsedCodesAndNoLineEnd) {
  // Tabs, attribute codes and "~" are kept as they are, fragments never span
  // them, and unused entries are never written.
  const FragmentTable& table = OverlappingTable();
  const std::set<uint8_t> used = {127, 140, 151, 163, 180, 199, 211, 230, 254};
  std::mt19937 random(99);
  const std::string alphabet = std::string("abc~ ") + '\t' + '\3' + '\4' + '\6' + '\20' + '\21';
  for (unsigned trial = 0; trial < 300; ++trial) {
    const std::string line = RandomLine(random, 1 + trial % 40, alphabet);
    const std::vector<uint8_t> encoded = EncodeLine(Bytes(line), table);
    for (uint8_t byte : encoded) {
      ASSERT_NE(byte, 13);
      if (IsFragmentCode(byte)) {
        ASSERT_TRUE(used.count(byte)) << int(byte);
      }
    }
    ASSERT_EQ(Expand(encoded, table), line);
  }
}

TEST(FragmentEncoder, FollowsTheTableItIsGiven) {
  // Two tables in turn on one thread: each call must use its own table.
  const FragmentTable first = SparseTable({{127, "ing"}});
  const FragmentTable second = SparseTable({{127, "the"}});
  const std::string line = "the thing";
  EXPECT_EQ(EncodeLine(Bytes(line), first),
            (std::vector<uint8_t>{'t', 'h', 'e', ' ', 't', 'h', 127}));
  EXPECT_EQ(EncodeLine(Bytes(line), second),
            (std::vector<uint8_t>{127, ' ', 't', 'h', 'i', 'n', 'g'}));
  EXPECT_EQ(EncodedLength(Bytes(line), first), 7u);
}

TEST(FragmentEncoder, IgnoresEntriesOfImpossibleLength) {
  FragmentTable table = SparseTable({{130, "ab"}});
  table[0] = FragmentEntry{7, 'a', 'b', 'a', 'b', 'a'};  // claims more than the slot holds
  const std::vector<uint8_t> encoded = EncodeLine(Bytes("abababab"), table);
  EXPECT_EQ(encoded, (std::vector<uint8_t>{130, 130, 130, 130}));
}

}  // namespace
