// The built-in fragment table: the characters that each fragment code from
// 127 to 254 stands for. Trained on real English text to store the most text
// in the fewest bytes under the encoder's optimal parse. Generated; do not edit.
// Regenerate it from the repository's top folder with
//   cmake --build build --target train_fragments
//   build/tools/fragments/train_fragments --out manuscript/fragment_table.cpp
//   (the corpus is read from corpus/ unless --corpus says otherwise)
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

// Strongest first; the comment gives the code and the bytes saved in training.
// clang-format off
const FragmentTable kFragmentTable = {
    Fragment("   "),  // 127, 69678
    Fragment("ar"),  // 128, 43295
    Fragment("re"),  // 129, 38878
    Fragment("or"),  // 130, 36474
    Fragment("an"),  // 131, 35432
    Fragment("e "),  // 132, 35356
    Fragment(". "),  // 133, 34492
    Fragment("er"),  // 134, 33746
    Fragment(", "),  // 135, 32829
    Fragment("it"),  // 136, 32405
    Fragment("in"),  // 137, 29519
    Fragment(" the "),  // 138, 27990
    Fragment("al"),  // 139, 27920
    Fragment("at"),  // 140, 27812
    Fragment("on"),  // 141, 27359
    Fragment(" s"),  // 142, 26753
    Fragment("en"),  // 143, 26437
    Fragment("es"),  // 144, 24740
    Fragment(" m"),  // 145, 24296
    Fragment(" the"),  // 146, 24185
    Fragment(" w"),  // 147, 23384
    Fragment(" And "),  // 148, 23342
    Fragment("ack"),  // 149, 21747
    Fragment(" and "),  // 150, 21200
    Fragment("le"),  // 151, 21169
    Fragment("st"),  // 152, 20899
    Fragment(" with"),  // 153, 20612
    Fragment("ic"),  // 154, 20534
    Fragment(" to "),  // 155, 20514
    Fragment("ing"),  // 156, 20435
    Fragment("as"),  // 157, 20401
    Fragment("y "),  // 158, 20400
    Fragment("ch"),  // 159, 19549
    Fragment("il"),  // 160, 19454
    Fragment("s "),  // 161, 19148
    Fragment(" h"),  // 162, 19027
    Fragment(" in"),  // 163, 18725
    Fragment("ed"),  // 164, 18486
    Fragment(" of"),  // 165, 18171
    Fragment(" that"),  // 166, 17933
    Fragment("is"),  // 167, 17879
    Fragment("am"),  // 168, 17737
    Fragment("us"),  // 169, 17397
    Fragment(" d"),  // 170, 16659
    Fragment(" is "),  // 171, 16656
    Fragment("all"),  // 172, 16609
    Fragment(" not"),  // 173, 16492
    Fragment(" c"),  // 174, 16295
    Fragment("ent"),  // 175, 16282
    Fragment(" be"),  // 176, 16082
    Fragment("se"),  // 177, 15405
    Fragment(" The"),  // 178, 15358
    Fragment("ct"),  // 179, 15357
    Fragment(" a"),  // 180, 15317
    Fragment("im"),  // 181, 15254
    Fragment("  "),  // 182, 14994
    Fragment("ou"),  // 183, 14952
    Fragment(" of "),  // 184, 14884
    Fragment("and"),  // 185, 14827
    Fragment("ght"),  // 186, 14773
    Fragment("om"),  // 187, 14602
    Fragment(" LORD"),  // 188, 14565
    Fragment("th"),  // 189, 14474
    Fragment(" have"),  // 190, 14337
    Fragment("which"),  // 191, 13963
    Fragment("un"),  // 192, 13960
    Fragment(": n."),  // 193, 13902
    Fragment("id"),  // 194, 13801
    Fragment("ion"),  // 195, 13799
    Fragment("ad"),  // 196, 13658
    Fragment("ro"),  // 197, 13648
    Fragment("od"),  // 198, 13535
    Fragment(" b"),  // 199, 13462
    Fragment("ter"),  // 200, 13437
    Fragment(" from"),  // 201, 13298
    Fragment("ed "),  // 202, 13223
    Fragment(" p"),  // 203, 13206
    Fragment("ce"),  // 204, 13079
    Fragment("ut"),  // 205, 12856
    Fragment("ne"),  // 206, 12780
    Fragment("to"),  // 207, 12687
    Fragment("el"),  // 208, 12682
    Fragment("em"),  // 209, 12567
    Fragment("comp"),  // 210, 12466
    Fragment("ri"),  // 211, 12251
    Fragment("he"),  // 212, 12111
    Fragment(" for "),  // 213, 11906
    Fragment("ur"),  // 214, 11809
    Fragment("ive"),  // 215, 11784
    Fragment("t "),  // 216, 11524
    Fragment("ir"),  // 217, 11498
    Fragment("ver"),  // 218, 11477
    Fragment("so"),  // 219, 11364
    Fragment("age"),  // 220, 11358
    Fragment("his "),  // 221, 11214
    Fragment(" a "),  // 222, 11209
    Fragment("ow"),  // 223, 11208
    Fragment(", and"),  // 224, 11195
    Fragment(" f"),  // 225, 11175
    Fragment("ly"),  // 226, 11054
    Fragment(" pro"),  // 227, 10687
    Fragment(" o"),  // 228, 10686
    Fragment("li"),  // 229, 10632
    Fragment("ation"),  // 230, 10406
    Fragment("pe"),  // 231, 10380
    Fragment(" t"),  // 232, 10379
    Fragment("ra"),  // 233, 10346
    Fragment("lo"),  // 234, 10332
    Fragment("ay"),  // 235, 10320
    Fragment("ul"),  // 236, 10286
    Fragment("ing "),  // 237, 10119
    Fragment("gram"),  // 238, 9960
    Fragment("ex"),  // 239, 9868
    Fragment("ss"),  // 240, 9744
    Fragment(" th"),  // 241, 9710
    Fragment("ther"),  // 242, 9666
    Fragment("up"),  // 243, 9618
    Fragment("ab"),  // 244, 9575
    Fragment("ers"),  // 245, 9500
    Fragment("et"),  // 246, 9434
    Fragment("for"),  // 247, 9268
    Fragment("   :"),  // 248, 9264
    Fragment("ol"),  // 249, 9171
    Fragment("n "),  // 250, 9059
    Fragment("comm"),  // 251, 9006
    Fragment("ke"),  // 252, 8854
    Fragment(" unto"),  // 253, 8339
    Fragment(" con"),  // 254, 8319
};
// clang-format on
