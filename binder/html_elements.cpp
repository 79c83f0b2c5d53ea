// The roles follow what a browser shows by default: block elements are the
// ones its style sheet displays as blocks, hidden ones those it never shows.
#include "binder/html_elements.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Sorts HTML elements with fixed tag lists and keeps no state. A caller that holds only a name
// turns it into a tag with TagNamed, then asks for the element's role, its emphasis or whether it
// is void. The lists are independent, so one tag can stand in several: GUMBO_TAG_HR is both a
// block and void. A new element may therefore need an entry in more than one list.
bool IsOneOf(GumboTag tag, std::initializer_list<GumboTag> tags) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

// The lists are tried in turn and the first match wins. Inline is what remains, so unknown tags
// and known ones in no list, such as GUMBO_TAG_BUTTON, still show their text.
HtmlRole RoleOf(GumboTag tag) {
  if (IsOneOf(tag, {GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_TEMPLATE, GUMBO_TAG_HEAD,
                    GUMBO_TAG_TITLE, GUMBO_TAG_META, GUMBO_TAG_LINK, GUMBO_TAG_BASE,
                    GUMBO_TAG_NOSCRIPT, GUMBO_TAG_PARAM, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK,
                    GUMBO_TAG_COLGROUP, GUMBO_TAG_COL, GUMBO_TAG_INPUT, GUMBO_TAG_RP})) {
    return HtmlRole::kHidden;
  }
  // Among inline tags, these differ from the hidden ones at closing: the words inside are counted
  // for a warning before the content is deleted.
  if (IsOneOf(tag, {GUMBO_TAG_SVG, GUMBO_TAG_MATH, GUMBO_TAG_FORM, GUMBO_TAG_IFRAME,
                    GUMBO_TAG_OBJECT, GUMBO_TAG_EMBED, GUMBO_TAG_VIDEO, GUMBO_TAG_AUDIO,
                    GUMBO_TAG_CANVAS, GUMBO_TAG_SELECT, GUMBO_TAG_TEXTAREA, GUMBO_TAG_MAP,
                    GUMBO_TAG_FRAMESET, GUMBO_TAG_APPLET})) {
    return HtmlRole::kLeftOut;
  }
  // Inside a paragraph, such a start tag becomes just a soft break, and no element is opened for
  // it.
  if (IsOneOf(tag,
              {GUMBO_TAG_HTML,       GUMBO_TAG_BODY,    GUMBO_TAG_P,         GUMBO_TAG_DIV,
               GUMBO_TAG_CENTER,     GUMBO_TAG_H1,      GUMBO_TAG_H2,        GUMBO_TAG_H3,
               GUMBO_TAG_H4,         GUMBO_TAG_H5,      GUMBO_TAG_H6,        GUMBO_TAG_PRE,
               GUMBO_TAG_LISTING,    GUMBO_TAG_XMP,     GUMBO_TAG_PLAINTEXT, GUMBO_TAG_UL,
               GUMBO_TAG_OL,         GUMBO_TAG_MENU,    GUMBO_TAG_DIR,       GUMBO_TAG_LI,
               GUMBO_TAG_DL,         GUMBO_TAG_DT,      GUMBO_TAG_DD,        GUMBO_TAG_BLOCKQUOTE,
               GUMBO_TAG_HR,         GUMBO_TAG_TABLE,   GUMBO_TAG_CAPTION,   GUMBO_TAG_THEAD,
               GUMBO_TAG_TBODY,      GUMBO_TAG_TFOOT,   GUMBO_TAG_TR,        GUMBO_TAG_TD,
               GUMBO_TAG_TH,         GUMBO_TAG_DETAILS, GUMBO_TAG_SUMMARY,   GUMBO_TAG_SECTION,
               GUMBO_TAG_ARTICLE,    GUMBO_TAG_ASIDE,   GUMBO_TAG_HEADER,    GUMBO_TAG_FOOTER,
               GUMBO_TAG_NAV,        GUMBO_TAG_MAIN,    GUMBO_TAG_ADDRESS,   GUMBO_TAG_FIGURE,
               GUMBO_TAG_FIGCAPTION, GUMBO_TAG_HGROUP,  GUMBO_TAG_FIELDSET,  GUMBO_TAG_LEGEND,
               GUMBO_TAG_NOFRAMES})) {
    return HtmlRole::kBlock;
  }
  return HtmlRole::kInline;
}

// The copy gives gumbo a lowercase string with a terminating null, which a view cut out of a
// longer text lacks: "KBD" is looked up as "kbd".
GumboTag TagNamed(std::string_view name) {
  std::string lower(name);
  // std::tolower is undefined for negative values, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return gumbo_tag_enum(lower.c_str());
}

// kNone does not mean that nothing shows: the inline reader still makes a link of an <a> with an
// address, and lets the text of a <span> through unwrapped.
HtmlEmphasis EmphasisOf(GumboTag tag) {
  if (IsOneOf(tag, {GUMBO_TAG_B, GUMBO_TAG_STRONG})) return HtmlEmphasis::kStrong;
  if (IsOneOf(tag, {GUMBO_TAG_I, GUMBO_TAG_EM, GUMBO_TAG_CITE, GUMBO_TAG_VAR, GUMBO_TAG_DFN})) {
    return HtmlEmphasis::kEmphasis;
  }
  if (IsOneOf(tag, {GUMBO_TAG_CODE, GUMBO_TAG_KBD, GUMBO_TAG_TT, GUMBO_TAG_SAMP})) {
    return HtmlEmphasis::kCode;
  }
  if (IsOneOf(tag, {GUMBO_TAG_S, GUMBO_TAG_DEL, GUMBO_TAG_STRIKE})) return HtmlEmphasis::kStruck;
  return HtmlEmphasis::kNone;
}

// Nesting counts and the inline reader skip these before opening anything. One missing here would
// stay open and take in the siblings after it, as no end tag comes.
bool IsVoidElement(GumboTag tag) {
  return IsOneOf(
      tag, {GUMBO_TAG_AREA, GUMBO_TAG_BASE, GUMBO_TAG_BR, GUMBO_TAG_COL, GUMBO_TAG_EMBED,
            GUMBO_TAG_HR, GUMBO_TAG_IMG, GUMBO_TAG_INPUT, GUMBO_TAG_LINK, GUMBO_TAG_META,
            GUMBO_TAG_PARAM, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK, GUMBO_TAG_WBR, GUMBO_TAG_KEYGEN});
}
