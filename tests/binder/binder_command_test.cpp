// The binder's commands end to end: what each writes, what it refuses, and
// that a refused run leaves every output as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "binder/binder_run.h"
#include "binder/command_line.h"
#include "binder/line_storage.h"
#include "binder/reader_slot.h"
#include "binder/source_parser.h"
#include "tests/binder/binder_fixture.h"

namespace fs = std::filesystem;

namespace {

// Gives `count` copies of the line, each with its line end, and an empty string for a count of 0.
// The caller picks the size: 700 lines of 99 letters are 69,300 bytes before any line end, already
// more than the 64,512 of the text block.
std::string LinesOf(unsigned count, const std::string& line) {
  std::string out;
  for (unsigned i = 0; i < count; ++i) out += line + "\n";
  return out;
}

// Gives each test its own names inside the scratch folder `dir`. Tests build their paths through
// Path and Source, so that Files can show exactly what a run left behind.
class BinderCommand : public ScratchFolder {
 protected:
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Writes the text and returns the path to pass to the binder. The name defaults to book.src, so
  // a second call without a name replaces the first source; tests that need two sources at once
  // must name them.
  std::string Source(const std::string& text, const std::string& name = "book.src") {
    WriteText(dir / name, text);
    return Path(name);
  }
  // The names of the files in the scratch folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before they are compared
    // with a literal list or an earlier listing.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BinderCommand, BindsAReaderThatCarriesTheImage) {
  std::string src = Source("@title Small\n@section A\nalpha\n@section B\nbeta\n");
  BinderResult r = RunInProcess({src, "-o", Path("small"), "--image", Path("small.img")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The image has one fixed size however short the manuscript is; --extract relies on this size to
  // tell an image from a reader.
  EXPECT_EQ(fs::file_size(dir / "small.img"), 101458u);
  // BindText is called without a table request here, which means the built-in table. The --image
  // file is compared with that outcome, not with one bound with the book's own table.
  BindOutcome expected = BindText(ReadText(src));
  EXPECT_TRUE(ReadBytes(dir / "small.img") ==
              std::vector<uint8_t>(expected.image->bytes.begin(), expected.image->bytes.end()));
  // The owner must be able to execute the output, or the RunProgram call that follows could not
  // start it.
  EXPECT_TRUE((fs::status(dir / "small").permissions() & fs::perms::owner_exec) != fs::perms::none);

  // With its output going to a pipe the reader writes the manuscript as text.
  BinderResult shown = RunProgram(dir / "small", {});
  EXPECT_EQ(shown.status, 0) << shown.err;
  // The title and the section names are bound in but are not part of the piped text: five source
  // lines come out as the two text lines.
  EXPECT_EQ(shown.out, "alpha\nbeta\n");
}

// Reads the printer path back out of the slot of two readers, one bound with --printer and one
// without, which gets /dev/lp0. A path that is not absolute is refused and leaves no output file.
TEST_F(BinderCommand, PrinterDeviceIsBoundIntoTheReader) {
  std::string src = Source("text\n");
  ASSERT_EQ(RunInProcess({src, "-o", Path("r"), "--printer", "/dev/usb/lp1"}).status, 0);
  ASSERT_EQ(RunInProcess({src, "-o", Path("default")}).status, 0);
  // std::pair deduces const char* for both names although the literals differ in length, so the
  // two pairs have one type, as a braced list in a range for requires.
  for (auto [name, printer] : {std::pair{"r", "/dev/usb/lp1"}, std::pair{"default", "/dev/lp0"}}) {
    std::vector<uint8_t> reader = ReadBytes(dir / name);
    std::string error;
    // LocateSlot reports failure through `error`, so the offset means something only once `error`
    // is known to be empty. ReadSlot works the other way round and returns its message, empty on
    // success.
    size_t slot = LocateSlot(reader, error);
    ASSERT_EQ(error, "");
    // The slot contents include a whole image, so they are put on the heap and not in the test's
    // stack frame.
    auto contents = std::make_unique<BoundSlot>();
    ASSERT_EQ(ReadSlot(reader, slot, *contents), "");
    EXPECT_EQ(contents->printerPath, printer);
  }

  BinderResult refused = RunInProcess({src, "-o", Path("r2"), "--printer", "lp1"});
  // Status 1, not kExitUsage: the command line itself is well formed, and the path is refused when
  // the binder comes to use it.
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("absolute path"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "r2"));
}

// Uses a reader that already holds a manuscript as the one to copy with --reader. The second text
// must then be the one that --extract finds.
TEST_F(BinderCommand, ABoundReaderCanBeBoundAgain) {
  ASSERT_EQ(RunInProcess({Source("first\n", "a.src"), "-o", Path("a")}).status, 0);
  ASSERT_EQ(
      RunInProcess({Source("second\n", "b.src"), "-o", Path("b"), "--reader", Path("a")}).status,
      0);
  BinderResult extracted = RunInProcess({"--extract", Path("b")});
  EXPECT_EQ(extracted.status, 0) << extracted.err;
  // The line ends on both sides make this match a whole line. One can stand before the first text
  // line because the extract begins with its directives.
  EXPECT_NE(extracted.out.find("\nsecond\n"), std::string::npos) << extracted.out;
}

// The same manuscript is extracted twice, from the reader to the output stream and from the image
// to a file with -o, and both must give the same text. This holds although the reader may store it
// with a table of its own and the image uses the built-in one.
TEST_F(BinderCommand, ExtractFromReaderAndFromImageAgree) {
  std::string src = Source("@title X\n@section Only\n{b}one{/b}\ntwo ~\n");
  ASSERT_EQ(RunInProcess({src, "-o", Path("x"), "--image", Path("x.img")}).status, 0);
  BinderResult fromReader = RunInProcess({"--extract", Path("x")});
  ASSERT_EQ(fromReader.status, 0) << fromReader.err;
  ASSERT_EQ(RunInProcess({"--extract", Path("x.img"), "-o", Path("x.back")}).status, 0);
  EXPECT_EQ(ReadText(dir / "x.back"), fromReader.out);
  // The extract is not a copy of the source: the plain ~ comes back as {~}, while the bold codes
  // and the section line return as they were written.
  EXPECT_NE(fromReader.out.find("@section Only\n{b}one{/b}\ntwo {~}\n"), std::string::npos);
}

// "0.432 (19 / 44)", as --check prints a ratio.
std::string RatioText(const StorageTally& tally) {
  // The buffer takes just the ratio with its three decimals; 19 / 44 is 0.4318 and becomes 0.432.
  // The byte counts are appended without thousands separators, which suits the few dozen bytes of
  // the text this is used on.
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.3f", StorageRatio(tally));
  return std::string(ratio) + " (" + std::to_string(tally.storedBytes) + " / " +
         std::to_string(tally.rawBytes) + ")";
}

// Binds the same text through BindText with both tables and builds the expected figures from the
// outcomes, so that a change in how text is stored does not require new numbers here. The counts
// written out are those the source fixes: three text lines, two sections and two curly quotes
// replaced.
TEST_F(BinderCommand, CheckPrintsStatisticsAndWritesNothing) {
  std::string src = Source("@section A\n“one”\n@section B\ntwo\nthree\n");
  BinderResult r = RunInProcess({"--check", src});
  ASSERT_EQ(r.status, 0) << r.err;
  BindOutcome own = BindText(ReadText(src), TableRequest::kBook);
  BindOutcome builtIn = BindText(ReadText(src));
  // The expected lines below name the book's own table and the bytes it saves, which --check
  // prints only when that table was chosen. Without it the subtraction of the two sizes would make
  // no sense either, hence ASSERT.
  ASSERT_TRUE(own.table.own);
  EXPECT_NE(r.out.find("lines:         3 of 16,800\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sections:      2 of 56\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("bytes used:    " + std::to_string(own.statistics.tally.storedBytes) +
                       " of 64,512"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("stored/raw:    " + RatioText(own.statistics.tally) +
                       " with the book's own fragment table\n                 " +
                       RatioText(builtIn.statistics.tally) + " with the built-in fragment table\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("table:         the book's own, " +
                       std::to_string(builtIn.statistics.tally.storedBytes -
                                      own.statistics.tally.storedBytes) +
                       " bytes fewer than with the built-in\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("replacements:  2 typographic characters"), std::string::npos) << r.out;
  // The source is still the single file in the folder, so --check left neither an output nor a
  // temporary file.
  EXPECT_EQ(Files(), std::vector<std::string>{"book.src"});
}

// Covers the reasons --check gives for not using a table of the book's own: the built-in was asked
// for, training brought no gain, or the text is stored uncompressed.
TEST_F(BinderCommand, CheckSaysWhichTableTheBookWouldBeBoundWith) {
  const struct {
    const char* what;
    std::string source;
    std::vector<std::string> options;
    std::string table;
  } cases[] = {
      {"asked for the built-in",
       "one two one two\n",
       {"--table", "builtin"},
       "table:         the built-in, as asked (--table builtin)\n"},
      {"only plain lines",
       "\xC3\xA9t\xC3\xA9\n",
       {},
       "table:         the built-in, the book's own stores it in no fewer bytes\n"},
      {"not compressed",
       "@compressed no\none two one two\n",
       {},
       "table:         none, the text is stored without fragment codes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes its text over the same book.src. The options go after the file name, which
    // the command line accepts as well as before it.
    std::vector<std::string> args = {"--check", Source(c.source)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    BinderResult r = RunInProcess(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.table), std::string::npos) << r.out;
  }
}

// The figures of a text over the limit are what its author needs: they are
// printed beside the message, and the status says the text cannot be bound.
TEST_F(BinderCommand, CheckOfATextOverTheLimitPrintsItsFiguresAndFails) {
  // Random letters, which the built-in table stores in about 0.92 of their
  // bytes: 1,400 lines are over by less than a quarter, so a table of the
  // book's own is trained and counted; 1,500 are over by more, which no
  // table can make fit, so none is trained.
  const std::string over = RandomLetters(1400), hopeless = RandomLetters(1500);
  // The figures go to the output stream and the message to the error stream, so `r` is checked in
  // both. Its output is examined further down, after another run; that works because the result
  // holds its own text.
  BinderResult r = RunInProcess({"--check", Source(over)});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("text too long"), std::string::npos) << r.err;
  // How much fits: up to which line, what share, in which section.
  EXPECT_NE(r.err.find("; what fits ends in source line "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("% of the book's 1,400 lines\n"), std::string::npos) << r.err;
  // One more line in a second section raises the count to 1,401. The first section alone is
  // already too long, so the text must be cut in section 1 of 2.
  BinderResult sections =
      RunInProcess({"--check", Source("@section One\n" + over + "@section Two\nend\n")});
  EXPECT_NE(sections.err.find("% of the book's 1,401 lines, in section 1 of 2\n"),
            std::string::npos)
      << sections.err;
  EXPECT_NE(r.out.find("lines:         1,400 of 16,800\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" with the book's own fragment table\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" with the built-in fragment table\n"), std::string::npos) << r.out;

  BinderResult past = RunInProcess({"--check", Source(hopeless)});
  EXPECT_EQ(past.status, 1);
  EXPECT_NE(past.err.find("text too long"), std::string::npos) << past.err;
  // The message names the table its byte count was made with. For a hopeless text that is the
  // built-in one, since no other was trained.
  EXPECT_NE(past.err.find("(stored with the built-in fragment table)"), std::string::npos)
      << past.err;
  EXPECT_NE(past.out.find("lines:         1,500 of 16,800\n"), std::string::npos) << past.out;
  EXPECT_NE(past.out.find("table:         the built-in, none was trained: the text cannot fit "
                          "with any table\n"),
            std::string::npos)
      << past.out;
  // No ratio for a table of the book's own may appear, because none was trained; a figure here
  // would be made up.
  EXPECT_EQ(past.out.find("own fragment table"), std::string::npos) << past.out;

  // Other faults still give the figures, of the text as it stands, so that
  // its author knows how it fares while mending them.
  BinderResult faulty = RunInProcess({"--check", Source(over + "{q}\n")});
  EXPECT_EQ(faulty.status, 1);
  // The line with the unknown code {q} is counted like the others, which makes 1,400 + 1 lines.
  // The fault stops the training of a table, but not the count.
  EXPECT_NE(faulty.out.find("lines:         1,401 of 16,800\n"), std::string::npos) << faulty.out;
  EXPECT_NE(faulty.out.find("none was trained: the source has errors"), std::string::npos)
      << faulty.out;
  EXPECT_NE(faulty.err.find("unknown inline code {q}"), std::string::npos) << faulty.err;
}

// Markdown read in the native format (standard input, a name without .md)
// gets a hint at its first heading; --from markdown reads it as Markdown.
TEST_F(BinderCommand, NativeSourceThatLooksLikeMarkdownGetsAHint) {
  // The heading is the third line of the source, after the text line and a blank one, hence the
  // place 3:1 in the expected warning. The name ends in .txt, so the text is read as native.
  std::string src = Source("Intro\n\n## Usage\n\ntext\n", "notes.txt");
  BinderResult native = RunInProcess({"--check", src});
  // The hint is a warning only: # is a valid start for a native text line, so the check still
  // succeeds.
  EXPECT_EQ(native.status, 0);
  EXPECT_NE(native.err.find(src + ":3:1: warning: this source is read in the binder's own "
                                  "format, where \"#\" starts a text line, but this line reads "
                                  "as a Markdown heading; give --from markdown"),
            std::string::npos)
      << native.err;
  BinderResult markdown = RunInProcess({"--check", src, "--from", "markdown"});
  EXPECT_EQ(markdown.err, "");
  // Neither line may draw the hint: #hashtag has no space after the sign, and ## has no heading
  // text.
  BinderResult plain = RunInProcess({"--check", Source("#hashtag\n##\nx\n", "tags.txt")});
  EXPECT_EQ(plain.err, "");
}

// A reader carries the table trained for its book; --table builtin binds one
// without, and the bare image is stored with the built-in table beside either.
TEST_F(BinderCommand, TheReaderCarriesTheBooksTableUnlessTheBuiltInIsAskedFor) {
  // The words repeat enough for a trained table to save bytes, so the default run really chooses
  // one. The ASSERT on own.table.own guards this, since otherwise both readers would carry the
  // built-in table and the test would compare nothing.
  const std::string text = "the other theatre\nthe other theme\n";
  std::string src = Source(text);
  ASSERT_EQ(RunInProcess({src, "-o", Path("own"), "--image", Path("own.img")}).status, 0);
  ASSERT_EQ(RunInProcess({src, "-o", Path("plain"), "--table", "builtin"}).status, 0);
  BindOutcome own = BindText(text, TableRequest::kBook);
  BindOutcome builtIn = BindText(text);
  ASSERT_TRUE(own.table.own);
  // The outcomes are passed by pointer, so the loop reads the two bound above without copying
  // their images.
  for (auto [name, expected, ownTable] :
       {std::tuple{"own", &own, true}, std::tuple{"plain", &builtIn, false}}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> reader = ReadBytes(dir / name);
    std::string error;
    size_t offset = LocateSlot(reader, error);
    ASSERT_EQ(error, "");
    auto slot = std::make_unique<BoundSlot>();
    ASSERT_EQ(ReadSlot(reader, offset, *slot), "");
    // The flag, the table and the image must belong together: an image stored with one table and
    // read with another would give the wrong text. They are compared one by one, and then the
    // reader is run to show that it reads its text with the table it carries.
    EXPECT_EQ(slot->ownTable, ownTable);
    EXPECT_TRUE(slot->table == expected->table.table);
    EXPECT_TRUE(slot->image.bytes == expected->image->bytes);
    BinderResult shown = RunProgram(dir / name, {});
    EXPECT_EQ(shown.out, "the other theatre\nthe other theme\n");
    BinderResult extracted = RunInProcess({"--extract", Path(name)});
    EXPECT_NE(extracted.out.find("\nthe other theatre\nthe other theme\n"), std::string::npos)
        << extracted.out;
  }
  // own.img came from the same run as the reader with its own table, yet it must equal the image
  // bound with the built-in one. A bare image carries no table, so whoever reads it has just the
  // built-in table to go by.
  EXPECT_TRUE(ReadBytes(dir / "own.img") ==
              std::vector<uint8_t>(builtIn.image->bytes.begin(), builtIn.image->bytes.end()));
}

// Extracting a reader and binding the extract the same way gives the same
// reader, byte for byte, with either kind of table.
TEST_F(BinderCommand, ExtractAndBindAgainGiveTheSameReader) {
  // Ruth is one of the corpus books that fit with either table, so both turns of the loop get a
  // reader to extract.
  std::string src = Source(ReadText(CorpusDir() / "kjv_Ruth.txt"));
  for (std::vector<std::string> table :
       {std::vector<std::string>{}, std::vector<std::string>{"--table", "builtin"}}) {
    SCOPED_TRACE(table.empty() ? "own table" : "built-in table");
    std::vector<std::string> first = {src, "-o", Path("first")};
    first.insert(first.end(), table.begin(), table.end());
    ASSERT_EQ(RunInProcess(first).status, 0);
    // The extract is named .txt so that the second run reads it in the native format, which is
    // what --extract writes.
    ASSERT_EQ(RunInProcess({"--extract", Path("first"), "-o", Path("back.txt")}).status, 0);
    std::vector<std::string> second = {Path("back.txt"), "-o", Path("second")};
    second.insert(second.end(), table.begin(), table.end());
    ASSERT_EQ(RunInProcess(second).status, 0);
    // The whole files are compared, the table included. This holds only if training is repeatable,
    // the same text giving the same table, and if the extract loses nothing that is bound.
    EXPECT_TRUE(ReadBytes(dir / "first") == ReadBytes(dir / "second"));
  }
}

// Every failing run leaves the outputs exactly as they were, and no
// temporary file behind.
TEST_F(BinderCommand, NothingIsWrittenOnError) {
  // Both outputs exist beforehand with known contents. A run that emptied or replaced either one
  // before failing would show in the comparisons below.
  WriteText(dir / "out", "old reader");
  WriteText(dir / "out.img", "old image");
  struct Case {
    std::string source;
    std::vector<std::string> extra;
    std::string message;
  };
  // The places can be counted off: "@margin " is 8 characters, so its value starts in column 9,
  // and "text " is 5, so the control character is in column 6. "/dev/lp" is 7 bytes, so the
  // character after it is byte 8. The 700 long lines are stored uncompressed, so no table can make
  // them fit. One literal is split after \x9B because the digit 1 would otherwise be taken into
  // the escape.
  const std::vector<Case> cases = {
      {"@margin 99\ntext\n", {}, "book.src:1:9: margin 99 is out of range"},
      {"text \x01\n", {}, "book.src:1:6:"},
      {"@compressed no\n" + LinesOf(700, std::string(99, 'x')), {}, "text too long"},
      {"fine\n", {"--reader", Path("book.src")}, "no bound-manuscript slot found"},
      {"fine\n", {"--reader", Path("missing")}, "cannot open"},
      {"fine\n", {"--reader", Path("cut")}, "not a reader the binder can copy: it is cut short"},
      {"fine\n", {"--printer", "/dev/lp\x1b[2J"}, "holds the control character U+001B (byte 8)"},
      {"fine\n",
       {"--printer",
        "/dev/\xC2\x9B"
        "1m"},
       "holds the control character U+009B"},
      {"fine\n", {"--printer", "/dev/lp\xFF"}, "is not UTF-8 text (byte 8 is 0xFF)"},
  };
  // The built reader cut short just after its slot, which the reader it
  // would give dies of at start.
  std::vector<uint8_t> reader = ReadBytes(BinaryDir() / "bin" / "reader");
  std::string error;
  // Keeps everything up to the end of the slot, so LocateSlot still finds it. The refusal must
  // therefore come from the missing remainder, not from a missing slot.
  reader.resize(LocateSlot(reader, error) + bound_slot::kSlotSize);
  WriteText(dir / "cut", std::string(reader.begin(), reader.end()));
  for (const Case& c : cases) {
    std::string src = Source(c.source);
    // Both outputs are asked for in each case, so a fault that concerns just the reader, such as a
    // bad --printer, must hold back the image as well.
    std::vector<std::string> args = {src, "-o", Path("out"), "--image", Path("out.img")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    BinderResult r = RunInProcess(args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(dir / "out"), "old reader");
    EXPECT_EQ(ReadText(dir / "out.img"), "old image");
    // The full listing would show a temporary file left in the folder. "cut" is the one name
    // beyond the source and the two outputs, written by the test itself.
    EXPECT_EQ(Files(), (std::vector<std::string>{"book.src", "cut", "out", "out.img"}));
  }
}

// No output is ever written over one of the command's inputs, under any
// name: the command is refused before anything is read or written.
TEST_F(BinderCommand, NoOutputReplacesAnInput) {
  std::string src = Source("text\n");
  ASSERT_EQ(RunInProcess({src, "-o", Path("reader"), "--image", Path("book.img")}).status, 0);
  // Three more names for existing files: a symbolic and a hard link to the source, and a symbolic
  // link to the image. Comparing path texts would miss these, so the binder has to compare the
  // files behind the names.
  fs::create_symlink(dir / "book.src", dir / "link");
  fs::create_hard_link(dir / "book.src", dir / "hard");
  fs::create_symlink(dir / "book.img", dir / "image-link");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The common end of the message for the cases in which an output meets the source. The source is
  // named as it was given, not by the link.
  const std::string sameAsSource = "is the same file as the source " + src;
  // Each kind of input is paired with an output: the source, the reader copied with --reader, and
  // the file given to --extract. In the last case the two outputs meet each other; "new" does not
  // exist yet, so there is no file to compare and the two paths themselves must be found to agree.
  const std::vector<Case> cases = {
      {{src, "-o", src}, "the output " + src + " (-o) " + sameAsSource},
      {{src, "--image", src}, "the output " + src + " (--image) " + sameAsSource},
      {{src, "-o", Path("link")}, "the output " + Path("link") + " (-o) " + sameAsSource},
      {{src, "--image", Path("hard")}, "(--image) " + sameAsSource},
      {{src, "-o", Path("reader"), "--reader", Path("reader")},
       "(-o) is the same file as the reader it copies " + Path("reader")},
      {{src, "-o", Path("link"), "--reader", Path("reader")}, "(-o) " + sameAsSource},
      {{"--extract", Path("book.img"), "-o", Path("book.img")},
       "(-o) is the same file as the file it extracts from " + Path("book.img")},
      {{"--extract", Path("image-link"), "-o", Path("book.img")},
       "the file it extracts from " + Path("image-link")},
      {{"--extract", Path("reader"), "-o", Path("reader")},
       "the file it extracts from " + Path("reader")},
      {{src, "-o", Path("new"), "--image", (dir / "." / "new").string()},
       "-o and --image name the same file, " + Path("new")},
  };
  // Taken after the setup, so the listing and the contents include the bound reader, the image and
  // the links. After each refusal both must be unchanged.
  std::vector<std::string> before = Files();
  std::map<std::string, std::string> contents;
  for (const std::string& name : before) contents[name] = ReadText(dir / name);
  for (const Case& c : cases) {
    std::string shown = testing::PrintToString(c.args);
    BinderResult r = RunInProcess(c.args);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_NE(r.err.find(c.message + "; nothing was written"), std::string::npos) << shown << "\n"
                                                                                  << r.err;
    EXPECT_EQ(Files(), before) << shown;
    for (const std::string& name : before) EXPECT_EQ(ReadText(dir / name), contents[name]) << name;
  }
  // The source read from standard input, which is the file named as -o.
  int standardInput = dup(0);
  int opened = open(src.c_str(), O_RDONLY);
  // Descriptor 0 now stands for book.src, as with a redirection in the shell, and the descriptor
  // it was copied from is no longer needed. The run is then given "hard", so the source has no
  // name to compare and the match must come from the open file.
  dup2(opened, 0);
  close(opened);
  BinderResult piped = RunInProcess({"-", "-o", Path("hard")});
  // Puts the real standard input back before anything is checked, because later tests in this
  // process share the descriptor.
  dup2(standardInput, 0);
  close(standardInput);
  EXPECT_EQ(piped.status, 1);
  EXPECT_NE(piped.err.find("(-o) is the same file as the source <stdin>; nothing was written"),
            std::string::npos)
      << piped.err;
  // Bare names in the current folder, of files that do not exist yet.
  fs::path folder = fs::current_path();
  // Relative names are resolved against the current folder, which belongs to the whole process. It
  // is put back right after the run, so that later tests do not start in a scratch folder that may
  // be gone.
  fs::current_path(dir);
  BinderResult bare = RunInProcess({"book.src", "-o", "new", "--image", "./new"});
  fs::current_path(folder);
  EXPECT_EQ(bare.status, 1);
  // "new" and "./new" are recognised as one file, and the message uses the name as given with -o.
  EXPECT_NE(bare.err.find("-o and --image name the same file, new; nothing was written"),
            std::string::npos)
      << bare.err;
  EXPECT_EQ(Files(), before);
}

// The slot's marker is 16 bytes that any text may hold; an image is known
// by its size, so its text is never mistaken for a slot.
TEST_F(BinderCommand, AnImageWhoseTextHoldsTheSlotMarkerIsExtracted) {
  std::string marker;
  // Spells each marker byte as a hexadecimal code, since the bytes themselves need not be valid
  // text in a source. A code such as {x41} takes 5 characters and the closing null, which fits in
  // 8.
  for (uint8_t byte : SlotMarker()) {
    char code[8];
    std::snprintf(code, sizeof code, "{x%02X}", byte);
    marker += code;
  }
  // The marker stands once alone on a line and once doubled, so the search for a slot meets it at
  // several places in the image.
  std::string src = Source("before\n" + marker + "\n" + marker + marker + "\nafter\n");
  ASSERT_EQ(RunInProcess({src, "-o", Path("r"), "--image", Path("r.img")}).status, 0);
  BinderResult fromImage = RunInProcess({"--extract", Path("r.img"), "-o", Path("back.src")});
  ASSERT_EQ(fromImage.status, 0) << fromImage.err;
  BinderResult fromReader = RunInProcess({"--extract", Path("r")});
  ASSERT_EQ(fromReader.status, 0) << fromReader.err;
  EXPECT_EQ(fromReader.out, ReadText(dir / "back.src"));
  // Binding the extract again must give the same image, which shows that the marker bytes survived
  // the way out and back and were neither cut nor taken for a slot.
  ASSERT_EQ(RunInProcess({Path("back.src"), "--image", Path("again.img")}).status, 0);
  EXPECT_TRUE(ReadBytes(dir / "again.img") == ReadBytes(dir / "r.img"));
}

TEST_F(BinderCommand, ExtractRefusesWhatIsNoImage) {
  WriteText(dir / "junk", "not an image");
  BinderResult junk = RunInProcess({"--extract", Path("junk"), "-o", Path("junk.src")});
  EXPECT_EQ(junk.status, 1);
  EXPECT_NE(junk.err.find("is neither a reader executable nor a 101,458-byte image"),
            std::string::npos)
      << junk.err;

  // The reader as built has a slot with nothing bound in it. It gets a message of its own,
  // different from the one for a file that is no reader at all.
  BinderResult unbound = RunInProcess({"--extract", (BinaryDir() / "bin" / "reader").string()});
  EXPECT_EQ(unbound.status, 1);
  EXPECT_NE(unbound.err.find("no manuscript is bound into this reader"), std::string::npos)
      << unbound.err;
  EXPECT_EQ(unbound.out, "");
  // The junk.src asked for with -o was not created, not even as an empty file.
  EXPECT_EQ(Files(), std::vector<std::string>{"junk"});
}

// Tests the parser alone for the accepted forms, which are never run, so names such as "s" and "r"
// need not exist. The refused forms are also run as commands, to see that they end with the usage
// status.
TEST(BinderCommandLine, FormsAndRefusals) {
  struct Case {
    std::vector<std::string> args;
    bool valid;
    BinderAction action;
    // Rows that leave this out expect the book's own table, so they also check that default.
    TableRequest table = TableRequest::kBook;
  };
  // Rows beginning with false give an empty action, which is not looked at. The table shows rules
  // that depend on combinations: --table and --for need a reader to go into and are refused with
  // --image alone, though --check takes --table; --for all cannot be joined with --reader, while a
  // single target can. --heading may be repeated, but --title, --wrap, -o and --table may not. The
  // values just past a limit are tried too, such as widths 19 and 81 and a title of 31 characters.
  const Case cases[] = {
      {{"s", "-o", "r"}, true, BinderAction::kBind},
      {{"s", "-o", "r", "--table", "builtin"}, true, BinderAction::kBind, TableRequest::kBuiltIn},
      {{"s", "-o", "r", "--table", "book", "--image", "i"}, true, BinderAction::kBind},
      {{"--check", "s", "--table", "builtin"}, true, BinderAction::kCheck, TableRequest::kBuiltIn},
      {{"--check", "--table", "builtin", "s"}, true, BinderAction::kCheck, TableRequest::kBuiltIn},
      {{"--table", "builtin", "--check", "s"}, true, BinderAction::kCheck, TableRequest::kBuiltIn},
      {{"--check", "--width", "40", "-"}, true, BinderAction::kCheck},
      {{"--check", "--table", "builtin"}, false, {}},
      {{"s", "-o", "r", "--table", "own"}, false, {}},
      {{"s", "-o", "r", "--table"}, false, {}},
      {{"s", "-o", "r", "--table", "book", "--table", "book"}, false, {}},
      {{"s", "--image", "i", "--table", "builtin"}, false, {}},
      {{"--extract", "f", "--table", "builtin"}, false, {}},
      {{"s", "--image", "i"}, true, BinderAction::kBind},
      {{"-o", "r", "s", "--reader", "x", "--printer", "/p"}, true, BinderAction::kBind},
      {{"--extract", "f"}, true, BinderAction::kExtract},
      {{"--extract", "f", "-o", "s"}, true, BinderAction::kExtract},
      {{"--check", "s"}, true, BinderAction::kCheck},
      {{"--help"}, true, BinderAction::kHelp},
      {{"--version"}, true, BinderAction::kVersion},
      {{}, false, {}},
      {{"s"}, false, {}},
      {{"s", "t", "-o", "r"}, false, {}},
      {{"s", "-o"}, false, {}},
      {{"s", "-o", "r", "-o", "q"}, false, {}},
      {{"s", "--image", "i", "--printer", "/p"}, false, {}},
      {{"--check", "s", "-o", "r"}, false, {}},
      {{"--extract", "f", "--image", "i"}, false, {}},
      {{"--extract"}, false, {}},
      {{"--check", "s", "--extract", "f"}, false, {}},
      {{"s", "-o", "r", "--colour"}, false, {}},
      {{"s", "-o", "r", "--from", "markdown", "--width", "60", "--wrap"},
       true,
       BinderAction::kBind},
      {{"--check", "s", "--transliterate", "--title", "T", "--info", ""},
       true,
       BinderAction::kCheck},
      {{"--check", "s", "--heading", "a", "--heading", "b"}, true, BinderAction::kCheck},
      {{"-", "--image", "i", "--margin", "3", "--output", "none"}, true, BinderAction::kBind},
      {{"s", "-o", "r", "--from", "html"}, false, {}},
      {{"s", "-o", "r", "--width", "19"}, false, {}},
      {{"s", "-o", "r", "--width", "81"}, false, {}},
      {{"s", "-o", "r", "--width"}, false, {}},
      {{"s", "-o", "r", "--margin", "80"}, false, {}},
      {{"s", "-o", "r", "--title", "T", "--title", "U"}, false, {}},
      {{"s", "-o", "r", "--title", std::string(31, 't')}, false, {}},
      {{"s", "-o", "r", "--title", "♥"}, false, {}},
      {{"s", "-o", "r", "--compressed", "maybe"}, false, {}},
      {{"s", "-o", "r", "--wrap", "--wrap"}, false, {}},
      {{"--extract", "f", "--from", "markdown"}, false, {}},
      {{"s", "-o", "r", "--for", "linux-arm64"}, true, BinderAction::kBind},
      {{"s", "-o", "r", "--for", "all", "--image", "i"}, true, BinderAction::kBind},
      {{"s", "-o", "r", "--for", "linux-x86_64", "--reader", "x"}, true, BinderAction::kBind},
      {{"s", "-o", "r", "--for", "linux-riscv64"}, false, {}},
      {{"s", "-o", "r", "--for"}, false, {}},
      {{"s", "-o", "r", "--for", "all", "--reader", "x"}, false, {}},
      {{"s", "--image", "i", "--for", "linux-arm64"}, false, {}},
      {{"--check", "s", "--for", "all"}, false, {}},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so a value set by one command line cannot make the next one
    // look right.
    BinderOptions options;
    std::string error;
    std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(ParseCommandLine(c.args, options, error), c.valid) << shown << " " << error;
    if (c.valid) {
      EXPECT_EQ(options.action, c.action) << shown;
      EXPECT_EQ(options.tableRequest, c.table) << shown;
    } else {
      EXPECT_NE(error, "") << shown;
      EXPECT_EQ(RunInProcess(c.args).status, kExitUsage) << shown;
    }
  }
  // The file of --check and --extract is found before or after the options.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check", "--table", "builtin", "book.md"},
        std::vector<std::string>{"--table", "builtin", "--check", "book.md"},
        std::vector<std::string>{"--check", "book.md", "--table", "builtin"}}) {
    BinderOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(args, options, error)) << error;
    // In the first order "builtin" comes before the file name. It must be taken as the value of
    // --table and not as the input.
    EXPECT_EQ(options.input, "book.md");
    EXPECT_EQ(options.table, "builtin");
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--extract", "-o", "book.txt", "book"},
        std::vector<std::string>{"-o", "book.txt", "--extract", "book"}}) {
    BinderOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(args, options, error)) << error;
    EXPECT_EQ(options.action, BinderAction::kExtract);
    EXPECT_EQ(options.input, "book");
    EXPECT_EQ(options.output, "book.txt");
  }
}

TEST_F(BinderCommand, MarkdownSourcesAreReadByTheirName) {
  const std::string md = "# Start\n\nSome *text*.\n\n## Next\n\n| a | b |\n|---|---|\n| 1 | 2 |\n";
  // The ending decides the format whatever its case, and .markdown counts like .md. Both turns
  // write md.img; the one from BOOK.Markdown remains for the comparison below.
  for (const char* name : {"book.md", "BOOK.Markdown"}) {
    BinderResult r = RunInProcess({Source(md, name), "--image", Path("md.img")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    BinderResult extracted = RunInProcess({"--extract", Path("md.img")});
    // A heading does two things: it starts a section and also stays in the text as a bold line.
    EXPECT_NE(extracted.out.find("@section Start\n{b}Start{/b}\n"), std::string::npos)
        << extracted.out;
    EXPECT_NE(extracted.out.find("@section Next\n"), std::string::npos) << extracted.out;
    EXPECT_NE(extracted.out.find("┌───┬───┐"), std::string::npos) << extracted.out;
  }
  // The same text under another name is native: one line per line.
  BinderResult native = RunInProcess({Source(md, "book.txt"), "--image", Path("n.img")});
  ASSERT_EQ(native.status, 0) << native.err;
  EXPECT_NE(RunInProcess({"--extract", Path("n.img")}).out.find("\n# Start\n"), std::string::npos);
  // --from says otherwise.
  ASSERT_EQ(
      RunInProcess({Source(md, "book.txt"), "--image", Path("f.img"), "--from", "markdown"}).status,
      0);
  // Equal images show that --from gives the same result as the file ending, and that the image
  // does not depend on the source's name. The pair below checks the opposite way, a .md file read
  // as native.
  EXPECT_EQ(ReadBytes(dir / "f.img"), ReadBytes(dir / "md.img"));
  ASSERT_EQ(RunInProcess({Source(md, "b.md"), "--image", Path("g.img"), "--from", "native"}).status,
            0);
  EXPECT_EQ(ReadBytes(dir / "g.img"), ReadBytes(dir / "n.img"));
}

// Three things --check reports for Markdown: a character outside code page 437 that gets a glyph
// of its own, the same character replaced under --transliterate, and code lines wider than the
// page. None of them is an error, so the status stays 0.
TEST_F(BinderCommand, CheckOnMarkdownNamesTheMarkdownPlaces) {
  std::string src = Source("# T\n\ntext ©\n", "bad.md");
  BinderResult bad = RunInProcess({"--check", src});
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(bad.err, "");
  EXPECT_NE(bad.out.find("  own glyphs:    1 characters beyond code page 437: © (elsewhere (C))\n"
                         "  free bytes:    128 left for more\n"),
            std::string::npos)
      << bad.out;

  BinderResult transliterated = RunInProcess({"--check", src, "--transliterate"});
  ASSERT_EQ(transliterated.status, 0) << transliterated.err;
  EXPECT_NE(transliterated.out.find("transliterated: 1 characters\n"), std::string::npos)
      << transliterated.out;

  std::string wide =
      Source("```\n" + std::string(90, 'x') + "\n" + std::string(95, 'y') + "\n```\n", "wide.md");
  BinderResult check = RunInProcess({"--check", wide});
  ASSERT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("wide lines:    2 wider than the page of 80 columns, the first at "
                           "line 2\n"),
            std::string::npos)
      << check.out;
}

TEST_F(BinderCommand, SettingOptionsWinOverTheSource) {
  std::string src = Source("@title Own\n@margin 4\n@info own\ntext\n");
  // --title replaces the source's title, and the two --info options together replace its @info
  // line instead of adding to it. --margin is not given, so the source's 4 must stay.
  BinderResult r = RunInProcess({src, "--image", Path("o.img"), "--title", "Given", "--info",
                                 "first", "--info", "", "--scheme", "9", "--compressed", "no"});
  ASSERT_EQ(r.status, 0) << r.err;
  BinderResult extracted = RunInProcess({"--extract", Path("o.img")});
  // The whole extract is compared, so a stray line would show. @menu-style and @output were set by
  // neither the source nor the options and are written with their default values; the empty --info
  // comes back as a bare @info.
  EXPECT_EQ(extracted.out,
            "@title Given\n@margin 4\n@scheme 9\n@menu-style 1\n@info first\n@info\n"
            "@output both\n@compressed no\ntext\n");

  BinderResult refused = RunInProcess({src, "-o", Path("x"), "--scheme", "19"});
  // A value out of range in an option is a usage fault, unlike the @margin 99 in a source
  // elsewhere in these tests, which gives status 1. The highest scheme is 18, so 19 is the first
  // one refused.
  EXPECT_EQ(refused.status, kExitUsage);
  EXPECT_NE(refused.err.find("--scheme 19: scheme 19 is out of range (0 to 18)"), std::string::npos)
      << refused.err;
}

TEST_F(BinderCommand, ADashReadsStandardInput) {
  std::string src = Source("# From a pipe\n\nwords\n", "pipe.md");
  fs::path binder = BinaryDir() / "bin" / "binder";
  // Runs the built program through the shell so that its standard input is really redirected. The
  // single quotes keep paths with spaces whole, and 2>&1 puts any message into the text that is
  // checked.
  std::string command = "'" + binder.string() + "' --check - --from markdown < '" + src + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // pclose returns the wait status of the shell, which is 0 just when the binder exited with 0.
  EXPECT_EQ(pclose(pipe), 0) << out;
  // Searching backwards from position 0 can match only at the start, so nothing may come before
  // the figures. The source has three lines but four are counted: the number is that of the lines
  // laid out, not of those read.
  EXPECT_EQ(out.rfind("<stdin>\n  lines:         4 of 16,800\n", 0), 0u) << out;
  EXPECT_NE(out.find("sections:      1 of 56"), std::string::npos) << out;
}

// Runs the built program as a process of its own, which also covers the exit status and the
// streams as a shell would see them: 2 for a usage fault and 1 for a faulty source.
TEST(BinderProgram, ReportsFaultsWithTheirPlaceAndStatus) {
  fs::path binder = BinaryDir() / "bin" / "binder";
  BinderResult version = RunProgram(binder, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("binder ", 0), 0u) << version.out;

  BinderResult usage = RunProgram(binder, {"--frobnicate"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("unknown option --frobnicate"), std::string::npos);

  // This test has no scratch folder, so the process number keeps the names of runs at the same
  // time apart. The file is removed before the checks.
  fs::path src = fs::temp_directory_path() / ("binder-program-" + std::to_string(getpid()));
  WriteText(src, "fine\n{q}\n");
  BinderResult bad = RunProgram(binder, {"--check", src.string()});
  fs::remove(src);
  EXPECT_EQ(bad.status, 1);
  // The whole error stream is compared, so the place, the advice and the closing count must appear
  // exactly once and nothing else with them.
  EXPECT_EQ(bad.err, src.string() +
                         ":2:1: unknown inline code {q} (write {{ for a literal {)\n"
                         "binder: 1 error, 0 warnings; nothing written\n");
}

// Whether `text` holds anything a terminal would act on: a C0 control
// other than the line end, DEL, a C1 control (as UTF-8 or as a raw byte
// after plain text), or a direction or line format control.
bool HoldsTerminalControl(const std::string& text) {
  // Built once, on the first call. A byte from 0x80 to 0x9F counts only after plain ASCII, because
  // after a higher byte it may be the rest of an ordinary UTF-8 character. The sequences beginning
  // with \xe2 cover U+200E, U+200F, U+2028 to U+202E and U+2066 to U+206F; \xd8\x9c is U+061C.
  static const std::regex controls(
      "[\\x00-\\x09\\x0b-\\x1f\\x7f]|\\xc2[\\x80-\\x9f]|[\\x00-\\x7f][\\x80-\\x9f]|"
      "\\xe2\\x80[\\x8e\\x8f\\xa8-\\xae]|\\xe2\\x81[\\xa6-\\xaf]|\\xd8\\x9c");
  return std::regex_search(text, controls);
}

// A downloaded source or a hostile name can put escape sequences into what
// the binder echoes; every message shows them quoted instead.
TEST_F(BinderCommand, NoMessageHoldsATerminalControl) {
  // A file name holding a complete terminal sequence, from the escape character to the bell. It is
  // used for the last check, where the name appears among the figures.
  const std::string evilName = "evil\x1b]0;t\x07.src";
  struct Case {
    std::vector<std::string> args;
    std::string shown;    // in the messages, quoted
    bool refused = true;  // else bound with a warning (a character left out)
  };
  // The sources are written while this list is built, before the first run, so each needs a name
  // of its own. Characters that could be decoded are shown as U+001B, while a byte that is not
  // valid UTF-8 is shown as \x9B. Some literals are split because digits after an escape such as
  // \x9b would be read as part of it. The book.src of the --title case is not written; the message
  // expected there is about the title.
  const std::vector<Case> cases = {
      {{"--check", Source("<!-- @x\x1b]0;owned\x07\x1b[2J -->\n# T\n\ntext\n", "evil.md")},
       "unknown directive @xU+001B]0;ownedU+0007U+001B[2J"},
      {{"--check", Source("@\x1b[2Jx title\ntext\n", "directive.src")},
       "unknown directive @U+001B[2Jx"},
      {{"--check", Source("text {\x1b]52;c;aGk=\x07}\n", "code.src")},
       "unknown inline code {U+001B]52;c;aGk=U+0007}"},
      {{"--check", Source("text \xe2\x80\xae"
                          "txt.exe\n",
                          "bidi.src")},
       "bidi.src:1:6: warning: U+202E has no form in code page 437",
       false},
      {{"--check", Source("text \xc2\x9b"
                          "31m\n",
                          "c1.src")},
       "c1.src:1:6: U+009B has no form in code page 437"},
      {{"--check", Source("@title \xe2\x81\xa6"
                          "x\ntext\n",
                          "title.md")},
       "U+2066",
       false},
      {{"--check", Path("gone\x1b]0;t\x07.src")},
       "cannot open " + Path("goneU+001B]0;tU+0007.src")},
      {{"--check", Path("book.src"), "--title", "\x1b[2Jxx"},
       "--title U+001B[2Jxx: U+001B has no form"},
      {{"--\x1b[2J"}, "binder: unknown option --U+001B[2J\n"},
      {{"--check", Path("raw\x9b"
                        "31m")},
       Path("raw\\x9B31m")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    BinderResult r = RunInProcess(c.args);
    EXPECT_EQ(r.status != 0, c.refused);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << testing::PrintToString(r.err);
    EXPECT_FALSE(HoldsTerminalControl(r.err)) << testing::PrintToString(r.err);
  }
  // The figures of --check name the source quoted too.
  BinderResult figures = RunInProcess({"--check", Source("text\n", evilName)});
  EXPECT_EQ(figures.status, 0) << figures.err;
  EXPECT_NE(figures.out.find("evilU+001B]0;tU+0007.src"), std::string::npos);
  EXPECT_FALSE(HoldsTerminalControl(figures.out + figures.err));
}

// Stored size computed here line by line, independently of the writer.
size_t StoredSizeOf(const BoundSource& source, const FragmentTable& table) {
  size_t total = 0;
  for (const SourceTextLine& line : source.lines) {
    // StoreLine gives the line's own bytes, and one more is counted for each line, so even an
    // empty line adds to the total.
    total += StoreLine(line.bytes, true, table).size() + 1;
  }
  return total;
}

// Reads a number as the messages print it: the commas are dropped, so "64,512" gives 64512.
// std::stoul throws if no digit is left, so the text must hold at least one.
size_t NumberIn(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c != ',') digits += c;
  }
  return std::stoul(digits);
}

// Each book of the corpus as the binder binds it, with its own table and with
// the built-in one: the books that fit are written, and the others say by how
// much they are over, counted with the table they would be stored with.
struct CorpusBook {
  const char* file;
  // Expected with either table. A book that fitted with its own table but not with the built-in
  // one could not be listed here.
  bool fits;
};

class Corpus : public testing::TestWithParam<CorpusBook> {};

TEST_P(Corpus, EveryBookThatFitsBindsAndTheOthersSayByHowMuchTheyAreOver) {
  const CorpusBook& book = GetParam();
  // Captures the bytes needed, the bytes over and the name of the table, so that the numbers can
  // be checked against a separate count.
  const std::regex over(
      "text too long: the stored text needs ([0-9,]+) bytes, over by ([0-9,]+) "
      "bytes of the 64,512-byte text block; this line is the first that does not fit "
      "\\(stored with the (book's own|built-in) fragment table\\)");
  for (TableRequest request : {TableRequest::kBook, TableRequest::kBuiltIn}) {
    SCOPED_TRACE(request == TableRequest::kBook ? "own table" : "built-in table");
    BindOutcome o = BindText(ReadText(CorpusDir() / book.file), request);
    std::smatch m;
    bool overflow = std::regex_search(o.messages, m, over);
    // Each book must end in one of two ways: written without this message, or not written and with
    // it. A book refused for another reason fails the second check.
    EXPECT_EQ(o.written, book.fits);
    EXPECT_EQ(overflow, !book.fits);
    // A book's own table always stores real English in fewer bytes, but a
    // book no table could make fit gets none.
    const bool hopeless = o.table.builtIn.storedBytes > kHopelessStoredBytes;
    EXPECT_EQ(o.table.own, request == TableRequest::kBook && !hopeless);
    if (request == TableRequest::kBook && hopeless) {
      EXPECT_EQ(o.table.untrained, Untrained::kNoRoom);
    }
    if (!overflow) continue;
    // The size in the message is counted again with the table the outcome settled on, so a message
    // that used the other table's figure would fail.
    EXPECT_EQ(NumberIn(m[1]), StoredSizeOf(o.source, o.table.table));
    // The two numbers must differ by exactly the size of the text block: a text that needs 70,000
    // bytes is over by 5,488.
    EXPECT_EQ(NumberIn(m[1]) - NumberIn(m[2]), 64512u);
    EXPECT_EQ(m[3] == "book's own", o.table.own);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Books, Corpus,
    testing::Values(CorpusBook{"kjv_Jonah.txt", true}, CorpusBook{"kjv_Ruth.txt", true},
                    CorpusBook{"kjv_Esther.txt", true}, CorpusBook{"kjv_Exodus.txt", false},
                    CorpusBook{"kjv_Genesis.txt", false}, CorpusBook{"kjv_Psalms.txt", false},
                    CorpusBook{"jargon.txt", false}),
    [](const auto& param_info) {
      // Test names may hold only letters, digits and underscores, so the ending is cut at the
      // first dot: kjv_Ruth.txt becomes kjv_Ruth. Two files that differ only in their endings
      // would clash.
      std::string name = param_info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
