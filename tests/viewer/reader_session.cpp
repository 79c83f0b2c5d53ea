// The headless reader run shared by the viewer tests.
#include "tests/viewer/reader_session.h"

#include "viewer/entry_sequence.h"

SessionResult RunSession(ScriptedEdge& edge, const TestManuscript& manuscript,
                         const SessionOptions& options) {
  BindTestImage(manuscript);
  std::vector<const char*> argv = {"reader"};
  for (const std::string& argument : options.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  ReaderLaunch launch;
  launch.rows = options.rows;
  launch.colourDisplay = options.colourDisplay;
  launch.startAttribute = options.startAttribute;
  launch.argc = static_cast<int>(argv.size() - 1);
  launch.argv = argv.data();
  SessionResult result;
  try {
    result.status = RunReader(edge, launch);
    result.ended = true;
  } catch (const KeysExhausted&) {
  }
  return result;
}

TestManuscript SectionedLines(unsigned lineCount, const std::vector<uint16_t>& sectionStarts) {
  TestManuscript m = NumberedLines(lineCount);
  m.sectionStarts = sectionStarts;
  for (size_t k = 1; k <= sectionStarts.size(); ++k) {
    m.menuTitles.push_back("Section " + std::to_string(k));
  }
  return m;
}

TestManuscript TitledSections(const std::vector<std::string>& titles, unsigned lineCount) {
  TestManuscript m = NumberedLines(lineCount);
  m.menuTitles = titles;
  for (size_t k = 1; k <= titles.size(); ++k) m.sectionStarts.push_back(static_cast<uint16_t>(k));
  return m;
}
