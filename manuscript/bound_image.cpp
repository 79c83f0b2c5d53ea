// The program-wide bound manuscript. The image starts all zero (an unbound
// reader has no lines) and is filled once at start-up from the image compiled
// into the program; tests bind their own images the same way.
#include "manuscript/manuscript_image.h"

BoundManuscript& TheManuscript() {
  static BoundManuscript manuscript;
  return manuscript;
}

void BindImage(const ManuscriptImage& image) {
  BoundManuscript& manuscript = TheManuscript();
  manuscript.image = image;
  manuscript.menuTitleWidth = 0;
}
