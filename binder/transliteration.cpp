// glibc's transliteration tables depend on the character-type locale; the
// "C" locale knows only a few, so the conversion runs under C.UTF-8 for the
// calling thread alone and leaves the program's own locale as it was.
#include "binder/transliteration.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>

#include "common/utf8.h"

namespace {

class ThreadLocale {
 public:
  ThreadLocale() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (locale_ != nullptr) previous_ = uselocale(locale_);
  }
  ~ThreadLocale() {
    if (locale_ == nullptr) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;

 private:
  locale_t locale_;
  locale_t previous_ = nullptr;
};

}  // namespace

std::optional<std::string> TransliteratedForm(char32_t character) {
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  ThreadLocale locale;
  iconv_t converter = iconv_open("ASCII//TRANSLIT", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = EncodeUtf8(character);
  char out[32];
  char* inAt = in.data();
  size_t inLeft = in.size();
  char* outAt = out;
  size_t outLeft = sizeof out;
  size_t result = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  std::string form(out, static_cast<size_t>(outAt - out));
  // iconv writes "?" for a character it cannot transliterate.
  if (form.find('?') != std::string::npos) return std::nullopt;
  return form;
}
