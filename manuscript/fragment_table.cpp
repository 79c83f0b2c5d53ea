// The built-in fragment table: the 128 fragments that codes 127 to 254 stand
// for. Provisional table (the most frequent runs of real English text);
// to be replaced by the trained one.
#include "manuscript/fragment_table.h"

#include <string_view>

namespace {

constexpr FragmentEntry Fragment(std::string_view text) {
  FragmentEntry entry{};
  entry[0] = static_cast<uint8_t>(text.size());
  for (size_t k = 0; k < text.size(); ++k) entry[1 + k] = static_cast<uint8_t>(text[k]);
  return entry;
}

}  // namespace

const FragmentTable kFragmentTable = {
    Fragment(" the"),  Fragment(" the "), Fragment("   "),   Fragment(" and "), Fragment(" of "),
    Fragment("s "),    Fragment("in"),    Fragment("er"),    Fragment("t "),    Fragment("re"),
    Fragment("n "),    Fragment(" s"),    Fragment(" to "),  Fragment(", "),    Fragment("ed "),
    Fragment("ing "),  Fragment(", and"), Fragment("on"),    Fragment(" i"),    Fragment(" in"),
    Fragment(" that"), Fragment("or"),    Fragment("y "),    Fragment("that "), Fragment("r "),
    Fragment("en"),    Fragment(" in "),  Fragment("te"),    Fragment("is "),   Fragment(" w"),
    Fragment(" h"),    Fragment("ar"),    Fragment("es"),    Fragment(" of t"), Fragment("er "),
    Fragment("n the"), Fragment("al"),    Fragment("se"),    Fragment("of th"), Fragment(" c"),
    Fragment(" b"),    Fragment(" co"),   Fragment(" a "),   Fragment("tion"),  Fragment("or "),
    Fragment("it"),    Fragment(" is "),  Fragment("f the"), Fragment(" for"),  Fragment("re "),
    Fragment(" m"),    Fragment("e t"),   Fragment(" for "), Fragment(" ha"),   Fragment("d t"),
    Fragment("on "),   Fragment("st"),    Fragment("nt"),    Fragment("all"),   Fragment("ou"),
    Fragment("d the"), Fragment("le"),    Fragment("ter"),   Fragment(" be"),   Fragment(" p"),
    Fragment("his "),  Fragment("me"),    Fragment(" with"), Fragment("ro"),    Fragment("ve"),
    Fragment("e th"),  Fragment("nd th"), Fragment("ne"),    Fragment("t th"),  Fragment("ther"),
    Fragment(" And "), Fragment("    "),  Fragment("ly "),   Fragment("     "), Fragment("as"),
    Fragment("ation"), Fragment(". "),    Fragment("t the"), Fragment("ll "),   Fragment("om"),
    Fragment("es "),   Fragment("ent"),   Fragment("ea"),    Fragment("en "),   Fragment("with "),
    Fragment("e a"),   Fragment("de"),    Fragment("as "),   Fragment(" d"),    Fragment("s a"),
    Fragment("ra"),    Fragment("in th"), Fragment(" in t"), Fragment(" com"),  Fragment("s of "),
    Fragment("e s"),   Fragment(" re"),   Fragment("all "),  Fragment("s t"),   Fragment("e o"),
    Fragment(" ma"),   Fragment("tion "), Fragment("e of "), Fragment("e the"), Fragment(" pr"),
    Fragment(" The"),  Fragment("ri"),    Fragment("and t"), Fragment(" n"),    Fragment(" pro"),
    Fragment("ers"),   Fragment("to th"), Fragment(" e"),    Fragment("ic"),    Fragment(" wh"),
    Fragment(" The "), Fragment("ere"),   Fragment("ac"),    Fragment("are "),  Fragment("us"),
    Fragment(" u"),    Fragment("o the"), Fragment("et"),
};
