// Corpus books made into sources the binder takes, for the tests and the
// benchmarks that bind them whole.
#pragma once

#include <string>

// Plain text line by line as a source: every "{" written "{{" (a brace opens
// an inline code), a leading "@" written "@@" (an at sign there opens a
// directive), and each line that still has a fault of its own left out (the
// Jargon File has some characters the code page lacks). Every line kept ends
// in a line end.
std::string BindableText(const std::string& text);
