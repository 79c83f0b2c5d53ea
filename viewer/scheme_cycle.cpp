// Alt-C steps through the nineteen schemes; the display library applies them.
#include "viewer/scheme_cycle.h"

#include "console/screen_writer.h"
#include "manuscript/manuscript_image.h"
#include "viewer/display/colour_schemes.h"
#include "viewer/display/page_display.h"
#include "viewer/display/status_lines.h"

void CycleScheme() {
  if (!IsColourDisplay()) return;
  ManuscriptHeader header = Header();
  uint8_t next = header.schemeNumber() >= kLastScheme ? 0 : header.schemeNumber() + 1;
  header.setSchemeNumber(next);
  ApplyScheme(next);
  SetPromptAttribute();
  DrawStatusBars();
  DrawPage();
}
