// The program-wide bound image. It starts all zero (an unbound reader has no
// lines) and is filled once at start-up from the image compiled into the
// program; tests bind their own images the same way.
#include "manuscript/manuscript_image.h"

namespace {
ManuscriptImage boundImage{};
}  // namespace

ManuscriptImage& BoundImage() {
  return boundImage;
}

void BindImage(const ManuscriptImage& image) {
  boundImage = image;
}
