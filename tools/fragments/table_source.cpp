// Writing the fragment table source.
#include "tools/fragments/table_source.h"

#include "manuscript/fragment_table.h"

std::string QuotedLiteral(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // "?" is escaped too, so that no run of characters reads as a trigraph.
    if (c == '"' || c == '\\' || c == '?') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

void WriteTableSource(std::ostream& out, const std::vector<TrainedFragment>& fragments,
                      const std::vector<std::string>& command) {
  out << "// The built-in fragment table: the characters that each fragment code from\n"
         "// 127 to 254 stands for. Trained on real English text to store the most text\n"
         "// in the fewest bytes under the encoder's optimal parse. Generated; do not edit.\n"
         "// Regenerate it from the repository's top folder with\n";
  for (const std::string& line : command) out << "//   " << line << "\n";
  out << "#include \"manuscript/fragment_table.h\"\n"
         "\n"
         "#include <string_view>\n"
         "\n"
         "namespace {\n"
         "\n"
         "constexpr FragmentEntry Fragment(std::string_view text) {\n"
         "  FragmentEntry entry{};\n"
         "  entry[0] = static_cast<uint8_t>(text.size());\n"
         "  for (size_t k = 0; k < text.size(); ++k) entry[1 + k] = "
         "static_cast<uint8_t>(text[k]);\n"
         "  return entry;\n"
         "}\n"
         "\n"
         "}  // namespace\n"
         "\n"
         "// Strongest first; the comment gives the code and the bytes saved in training.\n"
         "// clang-format off\n"
         "const FragmentTable kFragmentTable = {\n";
  unsigned code = kFirstFragmentCode;
  for (const TrainedFragment& fragment : fragments) {
    out << "    Fragment(" << QuotedLiteral(fragment.text) << "),  // " << code++ << ", "
        << fragment.saving << "\n";
  }
  out << "};\n"
         "// clang-format on\n";
}
