// Pens on a 24-bit terminal: each attribute's colours as their exact PC text
// palette values (bit 7 a bright background or a blink, as the console says),
// and the rule that decides a terminal's colour depth.
#include "console/terminal/cell_pen.h"

#include <gtest/gtest.h>

#include "console/terminal/terminal_capabilities.h"

namespace {

// Runs two tables of cases through the pen code. The first gives LookOf an attribute and the blink
// switch at direct depth and turns the pen's colours back into RGB with TextModeRgb before
// comparing. The second gives ColourDepthOf a set of terminal facts with two environment values
// and checks the depth chosen. Rows do not depend on one another, and a trace names the failing
// one, so rows can be added in any order.
struct DirectPenCase {
  TextAttribute attribute;
  bool blinkEnabled;
  Rgb foreground, background;
  bool blink;
};

// The bright eight are the dark eight with 55 added to each channel: blue 00 00 AA becomes light
// blue 55 55 FF. Brown is the exception, its green being 55 instead of AA, while yellow is the
// regular FF FF 55.
constexpr Rgb kBlack{0x00, 0x00, 0x00}, kBlue{0x00, 0x00, 0xAA}, kGreen{0x00, 0xAA, 0x00},
    kCyan{0x00, 0xAA, 0xAA}, kRed{0xAA, 0x00, 0x00}, kMagenta{0xAA, 0x00, 0xAA},
    kBrown{0xAA, 0x55, 0x00}, kLightGrey{0xAA, 0xAA, 0xAA}, kDarkGrey{0x55, 0x55, 0x55},
    kLightBlue{0x55, 0x55, 0xFF}, kLightGreen{0x55, 0xFF, 0x55}, kLightCyan{0x55, 0xFF, 0xFF},
    kLightRed{0xFF, 0x55, 0x55}, kLightMagenta{0xFF, 0x55, 0xFF}, kYellow{0xFF, 0xFF, 0x55},
    kWhite{0xFF, 0xFF, 0xFF};

// The low four bits pick the foreground, the high four the background. 0x9F stands here under both
// readings of bit 7: without blinking the background is 9, light blue; with blinking the bit is
// taken off, 1 is left, and the background is blue.
constexpr DirectPenCase kDirectPenCases[] = {
    // Every foreground colour on black.
    {0x00, false, kBlack, kBlack, false},
    {0x01, false, kBlue, kBlack, false},
    {0x02, false, kGreen, kBlack, false},
    {0x03, false, kCyan, kBlack, false},
    {0x04, false, kRed, kBlack, false},
    {0x05, false, kMagenta, kBlack, false},
    {0x06, false, kBrown, kBlack, false},
    {0x07, false, kLightGrey, kBlack, false},
    {0x08, false, kDarkGrey, kBlack, false},
    {0x09, false, kLightBlue, kBlack, false},
    {0x0A, false, kLightGreen, kBlack, false},
    {0x0B, false, kLightCyan, kBlack, false},
    {0x0C, false, kLightRed, kBlack, false},
    {0x0D, false, kLightMagenta, kBlack, false},
    {0x0E, false, kYellow, kBlack, false},
    {0x0F, false, kWhite, kBlack, false},
    // Backgrounds of the schemes, the bright ones through bit 7.
    {0x1E, false, kYellow, kBlue, false},
    {0x30, false, kBlack, kCyan, false},
    {0x40, false, kBlack, kRed, false},
    {0x5E, false, kYellow, kMagenta, false},
    {0x6E, false, kYellow, kBrown, false},
    {0x70, false, kBlack, kLightGrey, false},
    {0x80, false, kBlack, kDarkGrey, false},
    {0x90, false, kBlack, kLightBlue, false},
    {0x9F, false, kWhite, kLightBlue, false},
    {0xA0, false, kBlack, kLightGreen, false},
    {0xB0, false, kBlack, kLightCyan, false},
    {0xC0, false, kBlack, kLightRed, false},
    {0xD0, false, kBlack, kLightMagenta, false},
    {0xE0, false, kBlack, kYellow, false},
    {0xFF, false, kWhite, kWhite, false},
    // While bit 7 blinks, the background stays dark.
    {0x9F, true, kWhite, kBlue, true},
    {0xEE, true, kYellow, kBrown, true},
};

TEST(DirectColourPen, EveryColourIsItsTextModePaletteValue) {
  for (const DirectPenCase& c : kDirectPenCases) {
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int(c.attribute)
                                    << (c.blinkEnabled ? " blinking" : ""));
    const CellLook look = LookOf(c.attribute, {ColourDepth::kDirect, c.blinkEnabled});
    // This holds for 0x00 too: at this depth black on black is a colour pair like the others, not
    // a hidden cell.
    EXPECT_TRUE(look.visible);
    EXPECT_EQ(TextModeRgb(look.pen.foreground), c.foreground);
    EXPECT_EQ(TextModeRgb(look.pen.background), c.background);
    EXPECT_EQ((look.pen.flags & kPenBlink) != 0, c.blink);
    EXPECT_EQ(look.pen.flags & ~kPenBlink, 0) << "bright colours are colours, not bold";
  }
}

// A null colorTerm or noColor means the variable is unset. Empty strings have rows of their own,
// because they must count as unset too.
struct DepthCase {
  const char* what;
  int colours;
  bool colourSequences;
  bool entrySaysDirect;
  const char* colorTerm;
  const char* noColor;
  ColourDepth depth;
};

// Monochrome beats direct colour, and direct colour beats the count: COLORTERM 24bit gives kDirect
// even with 8 colours. Without either, 8 gives kEight, 16 and 256 give kSixteen, and 2 is too few
// for colour.
constexpr DepthCase kDepthCases[] = {
    {"256 colours", 256, true, false, nullptr, nullptr, ColourDepth::kSixteen},
    {"16 colours", 16, true, false, nullptr, nullptr, ColourDepth::kSixteen},
    {"8 colours", 8, true, false, nullptr, nullptr, ColourDepth::kEight},
    {"COLORTERM truecolor", 256, true, false, "truecolor", nullptr, ColourDepth::kDirect},
    {"COLORTERM 24bit", 8, true, false, "24bit", nullptr, ColourDepth::kDirect},
    {"entry says RGB or Tc", 256, true, true, nullptr, nullptr, ColourDepth::kDirect},
    {"other COLORTERM", 256, true, false, "yes", nullptr, ColourDepth::kSixteen},
    {"empty COLORTERM", 8, true, false, "", nullptr, ColourDepth::kEight},
    {"NO_COLOR over truecolor", 256, true, true, "truecolor", "1", ColourDepth::kMonochrome},
    {"empty NO_COLOR", 256, true, false, "truecolor", "", ColourDepth::kDirect},
    {"no colours", 0, false, false, "truecolor", nullptr, ColourDepth::kMonochrome},
    {"colours without sequences", 8, false, false, "truecolor", nullptr, ColourDepth::kMonochrome},
    {"fewer than 8", 2, true, false, nullptr, nullptr, ColourDepth::kMonochrome},
};

TEST(ColourDepthRule, TwentyFourBitWhereTheTerminalSaysSoNoColourWins) {
  for (const DepthCase& c : kDepthCases) {
    SCOPED_TRACE(c.what);
    TerminalCapabilities caps = XtermCapabilities();
    caps.colours = c.colours;
    caps.directColour = c.entrySaysDirect;
    // The colour count stays as it is, so the row with 8 colours shows that a count without the
    // sequences to set them is not enough.
    if (!c.colourSequences) caps.setForeground = caps.setBackground = "";
    EXPECT_EQ(ColourDepthOf(caps, c.colorTerm, c.noColor), c.depth);
  }
}

}  // namespace
