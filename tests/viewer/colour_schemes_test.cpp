// The colour schemes: the full table, the prompt attribute, the command-line
// parameter with its number syntax and its rejection, and Alt-C cycling.
#include "viewer/display/colour_schemes.h"

#include <gtest/gtest.h>

#include "console/console_reset.h"
#include "console/program_end.h"
#include "manuscript/manuscript_image.h"
#include "tests/support/grid_dump.h"
#include "tests/support/headless_reader.h"
#include "viewer/display/whole_number.h"
#include "viewer/scheme_cycle.h"

namespace {

// One row holds the three attributes expected for one scheme, and a row's index in kSchemes is its
// scheme number. Adding, removing or moving a row therefore changes what the tests below demand
// for each later number.
struct SchemeRow {
  TextAttribute body, emphasis, status;
};

// Every scheme in full, as the reader's documentation lists them.
constexpr SchemeRow kSchemes[19] = {
    {0x07, 0x0E, 0x70}, {0x07, 0x0C, 0x80}, {0x07, 0x0C, 0x40}, {0x07, 0x0E, 0x80},
    {0x07, 0x0F, 0x1E}, {0x0F, 0x0E, 0x4F}, {0x02, 0x03, 0x80}, {0x0E, 0x0F, 0x1F},
    {0x03, 0x0F, 0x90}, {0x03, 0x0F, 0x30}, {0x1F, 0x1E, 0x90}, {0x1F, 0x1E, 0x70},
    {0x1F, 0x1E, 0x30}, {0x1E, 0x1F, 0x70}, {0x1A, 0x1F, 0x90}, {0x9F, 0x9E, 0x70},
    {0x5E, 0x5F, 0x40}, {0x8F, 0x8E, 0x70}, {0x6E, 0x6F, 0x40},
};

// Compares the viewer's current attributes with row k, so the scheme must already have been
// applied, directly or by a session. k indexes the table unchecked and must lie in 0..18; tests of
// larger numbers pass the scheme they expect instead.
void ExpectScheme(unsigned k) {
  EXPECT_EQ(TheViewer().bodyAttribute, kSchemes[k].body) << "scheme " << k;
  EXPECT_EQ(TheViewer().emphasisAttribute, kSchemes[k].emphasis) << "scheme " << k;
  EXPECT_EQ(TheViewer().statusAttribute, kSchemes[k].status) << "scheme " << k;
}

TEST(ApplySchemeTest, EverySchemeGivesItsThreeAttributes) {
  for (unsigned k = 0; k <= 18; ++k) {
    ApplyScheme(18);  // start from another scheme, so nothing is left over
    ApplyScheme(static_cast<uint8_t>(k));
    ExpectScheme(k);
  }
}

TEST(ApplySchemeTest, NumbersAbove18GiveScheme18) {
  // 19 is the first number past the table and 255 the largest a uint8_t holds, so both ends of the
  // out-of-range values are covered.
  for (uint8_t k : std::initializer_list<uint8_t>{19, 100, 255}) {
    ApplyScheme(k);
    ExpectScheme(18);
  }
}

TEST(SetPromptAttributeTest, BlueStatusSchemesPromptOnBlack) {
  ScriptedEdge edge;
  ResetConsole(edge, 25, true);
  BindTestImage(NumberedLines(3));
  // SetPromptAttribute works from the number in the manuscript's header, so no ApplyScheme is
  // needed here. The loop runs on to 20 to cover numbers beyond the table too.
  for (unsigned k = 0; k <= 20; ++k) {
    Header().setSchemeNumber(static_cast<uint8_t>(k));
    SetPromptAttribute();
    // Only rows 4 and 7 have a status attribute whose high digit is 1 (0x1E and 0x1F). Their
    // prompts take 0x0F, while the other numbers, 19 and 20 included, give 0x1F.
    EXPECT_EQ(TheViewer().promptAttribute, (k == 4 || k == 7) ? 0x0F : 0x1F) << "scheme " << k;
  }
}

TEST(ParseWholeNumberTest, AcceptsSignedDecimalAndDollarHex) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // The sign stands before the dollar: "-$10" is -(1 * 16 + 0) = -16, while "$-7" is refused.
  // 2147483647 is the largest int32_t, and one more must give no value instead of wrapping round.
  // Blanks are not trimmed, and a sign or dollar without digits is no number.
  const Case cases[] = {
      {"7", 7},    {"07", 7},   {"+7", 7},           {"-1", -1},  {"$7", 7},
      {"$A", 10},  {"$a", 10},  {"-$10", -16},       {"0", 0},    {"2147483647", 2147483647},
      {"", {}},    {"+", {}},   {"$", {}},           {"x", {}},   {"7x", {}},
      {" 7", {}},  {"7 ", {}},  {"$G", {}},          {"1.5", {}}, {"2147483648", {}},
      {"++7", {}}, {"$-7", {}}, {"99999999999", {}},
  };
  for (const Case& c : cases) {
    // Comparing the optionals keeps a refused text apart from a parsed 0, which a plain number
    // could not do.
    EXPECT_EQ(ParseWholeNumber(c.text), c.value) << "\"" << c.text << "\"";
  }
}

// The scheme in force after start-up with the given parameters, the
// manuscript naming scheme 3.
struct ParameterCase {
  std::vector<std::string> arguments;
  bool colourDisplay;
  // The scheme expected on the screen, which may differ from the manuscript's own number 3.
  unsigned expectedScheme;
};

TEST(ApplyColourParameterTest, ValidParametersSelectTheirScheme) {
  // "$12" is 1 * 16 + 2 = 18, the highest number accepted. "0000007" is cut to "000000" and so
  // selects 0, not 7.
  const ParameterCase cases[] = {
      {{}, true, 3},         {{"7"}, true, 7},       {{"07"}, true, 7},   {{"+7"}, true, 7},
      {{"$7"}, true, 7},     {{"$A"}, true, 10},     {{"$12"}, true, 18}, {{"0"}, true, 0},
      {{"-0"}, true, 0},     {{"0000007"}, true, 0},  // judged on its first six characters
      {{"18"}, true, 18},    {{"x", "y"}, true, 3},   // two parameters: not looked at
      {{"7", "9"}, true, 3}, {{}, false, 0},          // monochrome ignores the manuscript's scheme
      {{"10"}, false, 10},                            // but not a valid parameter
  };
  for (const ParameterCase& c : cases) {
    ScriptedEdge edge;
    TestManuscript m = NumberedLines(30);
    m.schemeNumber = 3;
    ReaderOptions options;
    options.arguments = c.arguments;
    options.colourDisplay = c.colourDisplay;
    SessionResult result = RunSession(edge, m, options);
    std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_FALSE(result.ended) << label;
    ExpectScheme(c.expectedScheme);
    // The first text cell is checked as well as the viewer's state, so the scheme must have
    // reached the drawn page.
    EXPECT_EQ(RowAttributes(2, 1, 1), AttributeRun(kSchemes[c.expectedScheme].body, 1)) << label;
    EXPECT_EQ(Header().schemeNumber(), 3) << "the parameter leaves the manuscript's number";
  }
}

// A parameter changes the three scheme attributes only; prompts and Alt-C go on from the number in
// the manuscript's header.
TEST(ApplyColourParameterTest, ParameterLeavesPromptsToTheManuscriptsScheme) {
  ScriptedEdge edge;
  TestManuscript m = NumberedLines(30);
  m.schemeNumber = 3;
  ReaderOptions options;
  options.arguments = {"10"};
  RunSession(edge, m, options);
  ExpectScheme(10);
  EXPECT_EQ(TheViewer().promptAttribute, 0x1F);

  ScriptedEdge cycle;
  cycle.Key(key::kAltC, true);
  RunSession(cycle, m, options);
  // The header's 3 is stepped to 4. Stepping from the parameter's 10 would have given 11.
  ExpectScheme(4);  // the first Alt-C follows the manuscript's number
  EXPECT_EQ(TheViewer().promptAttribute, 0x0F);
}

TEST(ApplyColourParameterTest, InvalidParameterEndsWithTheMessageBeforeTheScreenIsFilled) {
  // "259" would become 3 if it were narrowed to a byte before the range check. "1234567" is still
  // too large after the cut to six characters, and "$13" is 19, one past the end.
  for (const char* parameter : {"19", "-1", "259", "x", "1234567", "", "$13"}) {
    ScriptedEdge edge;
    ReaderOptions options;
    options.arguments = {parameter};
    options.startAttribute = 0x1E;
    SessionResult result = RunSession(edge, NumberedLines(30), options);
    ASSERT_TRUE(result.ended) << parameter;
    EXPECT_EQ(result.status, 0) << parameter;
    // An empty line, the message, a line end: the message stands on row 2.
    EXPECT_EQ(RowText(2, 1, 19), "Valid colours 0..18") << parameter;
    EXPECT_EQ(RowAttributes(2, 1, 19), AttributeRun(0x1E, 19)) << parameter;
    // The first line end moves from row 1 to row 2, and the one after the message leaves the
    // cursor at the start of row 3.
    EXPECT_EQ(TheConsole().cursorRow, 3) << parameter;
    EXPECT_EQ(TheConsole().cursorColumn, 1) << parameter;
    // Nothing else was drawn: no status bar, no page.
    EXPECT_EQ(RowText(1), std::string(80, ' ')) << parameter;
    EXPECT_EQ(RowText(24), std::string(80, ' ')) << parameter;
    // Row 1 keeps 0x07 although the session started with 0x1E: only the message is checked to
    // carry the start attribute.
    EXPECT_EQ(RowAttributes(1), AttributeRun(0x07, 80)) << parameter;
    EXPECT_TRUE(TheConsole().blinkEnabled) << parameter;
    EXPECT_EQ(edge.farewell, "\nValid colours 0..18\n") << parameter;
    EXPECT_EQ(edge.KeysLeft(), 0u);
  }
}

TEST(CycleSchemeTest, StepsThroughTheSchemesAndRedraws) {
  struct Case {
    uint8_t manuscriptScheme;
    // There are 19 schemes, so 19 presses from 0 lead back to 0, by way of the step from 18 to 0.
    unsigned presses;
    unsigned expectedScheme;
    TextAttribute expectedPrompt;
  };
  const Case cases[] = {
      {18, 1, 0, 0x1F}, {3, 1, 4, 0x0F},  {4, 1, 5, 0x1F},
      {6, 1, 7, 0x0F},  {25, 1, 0, 0x1F},  // shown as 18, followed by 0
      {0, 19, 0, 0x1F},                    // all the way round
  };
  for (const Case& c : cases) {
    ScriptedEdge edge;
    for (unsigned p = 0; p < c.presses; ++p) edge.Key(key::kAltC, true);
    TestManuscript m = NumberedLines(30);
    m.schemeNumber = c.manuscriptScheme;
    // The bytes 0x06 and 0x05 switch emphasis on and off and take no cell. "plain " therefore
    // fills columns 1 to 6 and "strong" columns 7 to 12, the ranges checked below.
    m.lines[0] = "plain \x06strong\x05 plain";
    RunSession(edge, m);
    ExpectScheme(c.expectedScheme);
    // Unlike the command-line parameter, Alt-C stores the new number in the header.
    EXPECT_EQ(Header().schemeNumber(), c.expectedScheme);
    EXPECT_EQ(TheViewer().promptAttribute, c.expectedPrompt);
    const SchemeRow& s = kSchemes[c.expectedScheme];
    EXPECT_EQ(RowAttributes(1, 1, 1), AttributeRun(s.status, 1));
    EXPECT_EQ(RowAttributes(25, 1, 1), AttributeRun(s.status, 1));
    EXPECT_EQ(RowAttributes(2, 1, 6), AttributeRun(s.body, 6));
    EXPECT_EQ(RowAttributes(2, 7, 12), AttributeRun(s.emphasis, 6));
  }
}

// On a monochrome display Alt-C changes neither the scheme nor the header's 5. The prompt is 0x0F
// there, where number 5 would give 0x1F on a colour display.
TEST(CycleSchemeTest, MonochromeDisplayKeepsSchemeZero) {
  ScriptedEdge edge;
  edge.Key(key::kAltC, true).Key(key::kAltC, true);
  TestManuscript m = NumberedLines(30);
  m.schemeNumber = 5;
  ReaderOptions options;
  options.colourDisplay = false;
  RunSession(edge, m, options);
  ExpectScheme(0);
  EXPECT_EQ(Header().schemeNumber(), 5);
  EXPECT_EQ(TheViewer().promptAttribute, 0x0F);
}

}  // namespace
