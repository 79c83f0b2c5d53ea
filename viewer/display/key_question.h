// The single-key questions of the commands: a prompt on the bottom row
// in PromptAttribute, the cursor on its default letter, and keys read until
// one of the accepted answers arrives.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "common/counted_string.h"
#include "console/console_state.h"

// How a question stands: in the prompt attribute unless it names its own, the
// cursor `cursorBack` columns left of the prompt's end, and extended keys
// either ignored or taken by their code like any other.
struct KeyQuestionLook {
  std::optional<TextAttribute> attribute;  // nothing: TheViewer().promptAttribute
  uint8_t cursorBack = 2;
  bool extendedKeysAnswer = false;
};

// Writes `prompt` at column 1 of the bottom row, shows the cursor on its
// default letter and returns the first key, upper-cased, that is one of
// `accepted` (letters in upper case, key::kEnter, key::kEsc). The cursor is
// hidden again; the bottom row is left for the caller to redraw.
[[nodiscard]] uint8_t AskSingleKey(const CountedString& prompt,
                                   std::initializer_list<uint8_t> accepted,
                                   const KeyQuestionLook& look = {});
