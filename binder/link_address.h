// Which address a link shows after its text in a book. A bound book is read
// on its own, far from the files and pages around its source: an absolute
// address (http, https, ftp, mailto) is worth showing when it says more than
// the link's text; a relative one (another file, a place in this one) means
// nothing there and is left out. Shared by every kind of link the binder
// reads (Markdown links, autolinks, HTML anchors).
#pragma once

#include <string>
#include <string_view>

// The address to show for a link to `address` that reads `text`: empty when
// there is none to show; a mail address without its "mailto:".
std::string AddressToShow(std::string_view address, std::string_view text);
