// What each HTML element is in a book: text that flows in a paragraph, a
// block of its own, something shown only in a browser's picture (a drawing,
// a form, a frame), or something no reader sees at all (a script, a style).
#pragma once

#include <gumbo.h>

#include <string_view>

enum class HtmlRole {
  kInline,   // its text flows with the text around it (also the unknown elements)
  kBlock,    // starts and ends a block of its own
  kHidden,   // never shown by a browser either: left out quietly
  kLeftOut,  // shown by a browser but not by a book: left out with a warning
};

HtmlRole RoleOf(GumboTag tag);

// The tag of an element named `name` (any case); GUMBO_TAG_UNKNOWN for a
// name HTML does not know.
GumboTag TagNamed(std::string_view name);

// The emphasis an inline element gives its text in a book.
enum class HtmlEmphasis { kNone, kStrong, kEmphasis, kCode, kStruck };
HtmlEmphasis EmphasisOf(GumboTag tag);

// An element with no content and no end tag (<br>, <img>, <hr> ...).
bool IsVoidElement(GumboTag tag);
