// Prints what a browser shows of cmark-gfm's HTML rendering of a Markdown
// file, rendered with the extensions the binder reads (tables,
// strikethrough, autolinks, task lists, footnotes) and with raw HTML kept,
// then parsed as HTML5 and reduced to its text: no tags, comments, scripts
// or styles. Front matter (a leading block between "---" or "+++" lines) is
// settings to a book, never text, and is left out here too. With --headings it prints the number of
// Markdown headings instead. The survey compares a bound book's words with these.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <gumbo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int kOptions =
    CMARK_OPT_UNSAFE | CMARK_OPT_FOOTNOTES | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE;

cmark_node* Parse(const std::string& text, cmark_parser*& parser) {
  cmark_gfm_core_extensions_ensure_registered();
  parser = cmark_parser_new(kOptions);
  for (const char* name : {"table", "strikethrough", "autolink", "tasklist"}) {
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
      cmark_parser_attach_syntax_extension(parser, extension);
    }
  }
  cmark_parser_feed(parser, text.data(), text.size());
  return cmark_parser_finish(parser);
}

std::string WithoutFrontMatter(const std::string& text) {
  for (const char* fence : {"---", "+++"}) {
    std::string open = std::string(fence);
    if (text.rfind(open + "\n", 0) != 0 && text.rfind(open + "\r\n", 0) != 0) continue;
    size_t at = text.find('\n') + 1;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      if (line == fence || (std::string(fence) == "---" && line == "...")) {
        return end == std::string::npos ? std::string() : text.substr(end + 1);
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  return text;
}

int CountHeadings(cmark_node* document) {
  int count = 0;
  cmark_iter* iter = cmark_iter_new(document);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (event == CMARK_EVENT_ENTER &&
        cmark_node_get_type(cmark_iter_get_node(iter)) == CMARK_NODE_HEADING) {
      ++count;
    }
  }
  cmark_iter_free(iter);
  return count;
}

bool IsBlock(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_SUP:
      return true;
    default:
      return false;
  }
}

// Text nodes, with a blank between blocks so that words of neighbouring
// cells or paragraphs never run together.
void VisibleText(const GumboNode* node, std::string& out) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA ||
      node->type == GUMBO_NODE_WHITESPACE) {
    out += node->v.text.text;
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return;
  if (node->type == GUMBO_NODE_ELEMENT) {
    GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_HEAD) return;
    if (tag == GUMBO_TAG_IMG) {
      if (const GumboAttribute* alt = gumbo_get_attribute(&node->v.element.attributes, "alt")) {
        out += std::string(" ") + alt->value + " ";
      }
      return;
    }
  }
  const GumboVector& children =
      node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    VisibleText(child, out);
    if (child->type == GUMBO_NODE_ELEMENT && IsBlock(child->v.element.tag)) out += ' ';
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool headings = argc == 3 && std::string(argv[1]) == "--headings";
  if (argc != 2 && !headings) {
    std::cerr << "usage: markdown_visible_text [--headings] FILE.md\n";
    return 2;
  }
  std::ifstream in(argv[argc - 1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[argc - 1] << "\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  cmark_parser* parser = nullptr;
  cmark_node* document = Parse(WithoutFrontMatter(text), parser);
  if (headings) {
    std::cout << CountHeadings(document) << "\n";
  } else {
    char* html = cmark_render_html(document, kOptions, cmark_parser_get_syntax_extensions(parser));
    GumboOutput* parsed = gumbo_parse(html);
    std::string visible;
    VisibleText(parsed->document, visible);
    std::cout << visible << "\n";
    gumbo_destroy_output(&kGumboDefaultOptions, parsed);
    std::free(html);
  }
  cmark_node_free(document);
  cmark_parser_free(parser);
  return 0;
}
