// The program-wide bound manuscript. The image starts all zero (an unbound
// reader has no lines) and is filled once at start-up from the slot compiled
// into the program, with the fragment table bound with it; tests bind their
// own images the same way.
#include "manuscript/manuscript_image.h"

BoundManuscript& TheManuscript() {
  static BoundManuscript manuscript;
  return manuscript;
}

void BindImage(const ManuscriptImage& image) {
  BindManuscript(image, kFragmentTable);
}

void BindManuscript(const ManuscriptImage& image, const FragmentTable& table,
                    const BookProperties& properties) {
  BoundManuscript& manuscript = TheManuscript();
  manuscript.image = image;
  manuscript.fragments = table;
  manuscript.properties = properties;
  manuscript.menuTitleWidth = 0;
}
