// The nineteen colour schemes, kept as the changes each scheme makes to the
// one before it, so scheme k is scheme 0 with steps 1..k applied in order.
// The current scheme number lives in the bound image's header.
#include "viewer/display/colour_schemes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_output.h"
#include "console/program_end.h"
#include "console/screen_writer.h"
#include "manuscript/manuscript_image.h"
#include "viewer/display/whole_number.h"

namespace {

struct SchemeStep {
  std::optional<TextAttribute> body;
  std::optional<TextAttribute> emphasis;
  std::optional<TextAttribute> status;
};

constexpr std::nullopt_t kSame = std::nullopt;

// Entry s - 1 holds what scheme s changes in scheme s - 1.
constexpr std::array<SchemeStep, kLastScheme> kSchemeSteps = {{
    {kSame, 0x0C, 0x80},   // 1
    {kSame, kSame, 0x40},  // 2
    {kSame, 0x0E, 0x80},   // 3
    {kSame, 0x0F, 0x1E},   // 4
    {0x0F, 0x0E, 0x4F},    // 5
    {0x02, 0x03, 0x80},    // 6
    {0x0E, 0x0F, 0x1F},    // 7
    {0x03, kSame, 0x90},   // 8
    {kSame, kSame, 0x30},  // 9
    {0x1F, 0x1E, 0x90},    // 10
    {kSame, kSame, 0x70},  // 11
    {kSame, kSame, 0x30},  // 12
    {0x1E, 0x1F, 0x70},    // 13
    {0x1A, kSame, 0x90},   // 14
    {0x9F, 0x9E, 0x70},    // 15
    {0x5E, 0x5F, 0x40},    // 16
    {0x8F, 0x8E, 0x70},    // 17
    {0x6E, 0x6F, 0x40},    // 18
}};

// The command-line parameter is judged on its first six characters only.
constexpr size_t kParameterCharacters = 6;

std::optional<uint8_t> SchemeFromParameter(std::string_view parameter) {
  std::optional<int32_t> value = ParseWholeNumber(parameter.substr(0, kParameterCharacters));
  if (!value || *value < 0 || *value > kLastScheme) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

// The message stands below whatever the screen showed at start; the edge gets
// the same text so that it is still on the user's own screen after the end.
[[noreturn]] void RejectColourParameter() {
  const std::string message = "Valid colours 0.." + std::to_string(kLastScheme);
  WriteLineEnd();
  WriteText(message);
  WriteLineEnd();
  if (ConsoleEdge* edge = TheConsole().edge) edge->Farewell("\n" + message + "\n");
  EnableBlink(TheConsole().videoType);
  EndProgram(0);
}

}  // namespace

void ApplyScheme(uint8_t scheme) {
  ViewerState& viewer = TheViewer();
  viewer.bodyAttribute = kSchemeZeroBody;
  viewer.emphasisAttribute = kSchemeZeroEmphasis;
  viewer.statusAttribute = kSchemeZeroStatus;
  for (unsigned s = 1; s <= scheme && s <= kLastScheme; ++s) {
    const SchemeStep& step = kSchemeSteps[s - 1];
    if (step.body) viewer.bodyAttribute = *step.body;
    if (step.emphasis) viewer.emphasisAttribute = *step.emphasis;
    if (step.status) viewer.statusAttribute = *step.status;
  }
}

void SetPromptAttribute() {
  TheViewer().promptAttribute = ColourPromptAttribute(Header().schemeNumber());
}

void UseBodyAttribute() {
  CurrentAttribute() = TheViewer().bodyAttribute;
}

void ApplyColourParameter(int argc, const char* const* argv) {
  ApplyScheme(IsColourDisplay() ? Header().schemeNumber() : 0);
  if (argc != 2) return;
  std::optional<uint8_t> scheme = SchemeFromParameter(argv[1]);
  if (!scheme) RejectColourParameter();
  ApplyScheme(*scheme);
}
