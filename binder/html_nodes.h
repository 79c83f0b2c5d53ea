// Markdown nodes made from HTML. The parser's own nodes know where they
// stand in the source; those made afterwards carry their place with them
// (a line and a byte column), so that messages about their text name the
// line and column of the HTML they came from.
#pragma once

#include <optional>
#include <string_view>

#include "binder/cmark_nodes.h"
#include "binder/diagnostics.h"
#include "binder/html_elements.h"

// A new node of `type` at `place` (byte column), owned by the caller until
// it joins a tree.
cmark_node* NewPlacedNode(cmark_node_type type, SourcePlace place);

// The node that shows an element's text with `emphasis` (strong, emphasis,
// a code span's placeholder, struck text); none for kNone.
cmark_node* NewEmphasisNode(HtmlEmphasis emphasis, SourcePlace place);

// A text node of `text`.
cmark_node* NewTextNode(std::string_view text, SourcePlace place);

// The place a made node carries; none for the parser's own.
std::optional<SourcePlace> MadeNodePlace(cmark_node* node);

// The place of a made node, or the parser's place of one of its own (a
// line and a byte column); none for a node the parser gave no place.
std::optional<SourcePlace> BytePlaceOf(cmark_node* node);

// Unlinks and frees the node and all its children.
void DeleteNode(cmark_node* node);

// Moves the children of `node` in its place, then deletes it.
void Unwrap(cmark_node* node);

// True when the node or a node inside it shows a character: text, code, or
// a rule.
bool ShowsSomething(cmark_node* node);

// The text of the node and all inside it, line breaks as blanks.
void AppendPlainText(cmark_node* node, std::string& out);

// Gives a parser's node the place `place` (byte column), as a made one.
void SetMadePlace(cmark_node* node, SourcePlace place);

// Appends `child` to `parent`, or frees it where `parent` cannot hold it.
bool AppendOrFree(cmark_node* parent, cmark_node* child);

// Replaces `wrapper` by a code span of its text when it holds only text and
// emphasis, else by its children: a code span holds nothing else.
void MakeCodeSpan(cmark_node* wrapper);

// The number of words (runs between blanks) in `text`.
unsigned WordsIn(std::string_view text);

// Puts a blank text node between `previous` and an image or a link that
// follows it, when `previous` is one too: pictures side by side, each
// shown by its alternative text (and address), must not run together.
void SetOffPicture(cmark_node* previous, cmark_node* made);
