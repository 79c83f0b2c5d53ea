// Every book is a copy of the bare reader, so its size is what an author hands
// out for every book. It stays within the budget the README states, and the
// C++ streams and locales, about a megabyte of the C++ library once one
// string stream is used anywhere in the reader, stay out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/install/elf_file.h"
#include "tests/install/installed_tree.h"

namespace fs = std::filesystem;

namespace {

// The README's budget for the stripped bare reader.
constexpr uintmax_t kStubBudgetBytes = 1'500'000;

// Mangled names that only the streams and locales bring in: the standard
// streams' start-up, std::locale's constructors, std::istream and
// std::ostream, and the string streams.
constexpr const char* kStreamSymbols[] = {
    "_ZNSt8ios_base4Init",  // std::ios_base::Init
    "_ZNSt6localeC",        // std::locale::locale
    "_ZTVSi",               // std::istream's virtual table
    "_ZTVSo",               // std::ostream's virtual table
    "basic_istringstream",
    "basic_ostringstream",
    "basic_stringstream",
};

// The symbols of `elf` that hold one of the stream names.
std::vector<std::string> StreamSymbolsOf(const ElfContents& elf) {
  std::vector<std::string> found;
  for (const std::string& symbol : elf.symbols) {
    const bool stream =
        std::any_of(std::begin(kStreamSymbols), std::end(kStreamSymbols),
                    [&](const char* name) { return symbol.find(name) != std::string::npos; });
    if (stream) found.push_back(symbol);
  }
  return found;
}

TEST(ReaderSize, TheStrippedStubStaysWithinItsBudget) {
  if (!READER_STUB_SIZE_BUDGETED) {
    GTEST_SKIP() << "the budget is for the optimised, stripped, static reader";
  }
  const fs::path stub = BinaryDir() / "bin/reader";
  ASSERT_TRUE(fs::is_regular_file(stub)) << stub;
  EXPECT_LE(fs::file_size(stub), kStubBudgetBytes) << stub;
}

// The symbols are read from reader.debug, which keeps what stripping took
// out of the stub; a check that finds none at all would prove nothing.
TEST(ReaderSize, TheReaderLinksNoStreamsOrLocales) {
  if (!READER_STUB_STRIPPED) GTEST_SKIP() << "this build keeps no reader.debug";
  const std::optional<ElfContents> elf = ReadElf(BinaryDir() / "bin/reader.debug");
  ASSERT_TRUE(elf.has_value());
  ASSERT_GT(elf->symbols.size(), 1000u) << "reader.debug holds no symbol table";
  const std::vector<std::string> found = StreamSymbolsOf(*elf);
  EXPECT_TRUE(found.empty()) << found.size() << " symbols of the streams, such as " << found[0];
}

}  // namespace
