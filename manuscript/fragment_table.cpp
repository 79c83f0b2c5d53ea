// The built-in fragment table: the characters that each fragment code from
// 127 to 254 stands for. Trained on real English text to store the most text
// in the fewest bytes under the encoder's optimal parse. Generated; do not edit.
// Regenerate it from the repository's top folder with
//   cmake --build build --target train_fragments
//   build/tools/fragments/train_fragments --out manuscript/fragment_table.cpp
//   (the corpus is read from ../shared/corpus unless --corpus says otherwise)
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
    Fragment("   "),  // 127, 12799
    Fragment("on"),  // 128, 9932
    Fragment("in"),  // 129, 9786
    Fragment("er"),  // 130, 8889
    Fragment("e "),  // 131, 7920
    Fragment("ar"),  // 132, 7798
    Fragment("an"),  // 133, 7381
    Fragment(" of "),  // 134, 6267
    Fragment("en"),  // 135, 6234
    Fragment(", "),  // 136, 6160
    Fragment("or"),  // 137, 6121
    Fragment("it"),  // 138, 5848
    Fragment(". "),  // 139, 5846
    Fragment("re"),  // 140, 5243
    Fragment("at"),  // 141, 5079
    Fragment("Psa"),  // 142, 4922
    Fragment(" And "),  // 143, 4856
    Fragment("es"),  // 144, 4746
    Fragment("ic"),  // 145, 4626
    Fragment("al"),  // 146, 4567
    Fragment("s "),  // 147, 4389
    Fragment(" and "),  // 148, 4186
    Fragment(" s"),  // 149, 4082
    Fragment(" m"),  // 150, 3927
    Fragment(" to "),  // 151, 3924
    Fragment(" the"),  // 152, 3831
    Fragment("is"),  // 153, 3665
    Fragment(" is "),  // 154, 3591
    Fragment("il"),  // 155, 3575
    Fragment("ac"),  // 156, 3520
    Fragment("y "),  // 157, 3423
    Fragment("as"),  // 158, 3399
    Fragment("am"),  // 159, 3318
    Fragment(" w"),  // 160, 3269
    Fragment("ed"),  // 161, 3255
    Fragment("us"),  // 162, 3186
    Fragment(" in "),  // 163, 3168
    Fragment("t "),  // 164, 3161
    Fragment(" c"),  // 165, 3115
    Fragment("le"),  // 166, 3109
    Fragment("ing"),  // 167, 3096
    Fragment(" that"),  // 168, 3087
    Fragment("st"),  // 169, 3058
    Fragment("with "),  // 170, 3036
    Fragment("om"),  // 171, 2994
    Fragment("ter"),  // 172, 2975
    Fragment("el"),  // 173, 2955
    Fragment("all"),  // 174, 2944
    Fragment("ed "),  // 175, 2941
    Fragment("no"),  // 176, 2931
    Fragment("im"),  // 177, 2929
    Fragment("the "),  // 178, 2916
    Fragment(" h"),  // 179, 2820
    Fragment(" LORD"),  // 180, 2764
    Fragment("th"),  // 181, 2761
    Fragment(" The"),  // 182, 2735
    Fragment(" d"),  // 183, 2634
    Fragment("and"),  // 184, 2593
    Fragment("ou"),  // 185, 2586
    Fragment("ad"),  // 186, 2581
    Fragment("which"),  // 187, 2581
    Fragment("id"),  // 188, 2579
    Fragment("ro"),  // 189, 2557
    Fragment("un"),  // 190, 2525
    Fragment("from "),  // 191, 2507
    Fragment("tion"),  // 192, 2499
    Fragment(" have"),  // 193, 2462
    Fragment("et"),  // 194, 2430
    Fragment("od"),  // 195, 2429
    Fragment("ent"),  // 196, 2397
    Fragment(" for "),  // 197, 2389
    Fragment("to"),  // 198, 2384
    Fragment("em"),  // 199, 2363
    Fragment("of"),  // 200, 2337
    Fragment(": n."),  // 201, 2312
    Fragment(" a"),  // 202, 2304
    Fragment("ch"),  // 203, 2280
    Fragment("ver"),  // 204, 2270
    Fragment("se"),  // 205, 2260
    Fragment(" p"),  // 206, 2227
    Fragment("ir"),  // 207, 2193
    Fragment("lo"),  // 208, 2171
    Fragment("ive"),  // 209, 2169
    Fragment(" b"),  // 210, 2161
    Fragment("ec"),  // 211, 2133
    Fragment("comp"),  // 212, 2107
    Fragment(" be"),  // 213, 2104
    Fragment("ing "),  // 214, 2051
    Fragment(" the "),  // 215, 2042
    Fragment("his "),  // 216, 2032
    Fragment("ight"),  // 217, 2017
    Fragment(", and"),  // 218, 1971
    Fragment("ol"),  // 219, 1945
    Fragment("also "),  // 220, 1909
    Fragment("tr"),  // 221, 1899
    Fragment("ag"),  // 222, 1895
    Fragment("ur"),  // 223, 1887
    Fragment("ay"),  // 224, 1873
    Fragment("ther"),  // 225, 1847
    Fragment("  "),  // 226, 1834
    Fragment("a "),  // 227, 1794
    Fragment(" f"),  // 228, 1789
    Fragment("ation"),  // 229, 1781
    Fragment(" th"),  // 230, 1762
    Fragment("he"),  // 231, 1761
    Fragment("up"),  // 232, 1732
    Fragment("ab"),  // 233, 1714
    Fragment("ex"),  // 234, 1710
    Fragment("ly "),  // 235, 1695
    Fragment(" pro"),  // 236, 1686
    Fragment("ul"),  // 237, 1659
    Fragment("op"),  // 238, 1649
    Fragment("gram"),  // 239, 1639
    Fragment("ess"),  // 240, 1620
    Fragment("hack"),  // 241, 1610
    Fragment(" was "),  // 242, 1594
    Fragment("ig"),  // 243, 1582
    Fragment("ut"),  // 244, 1582
    Fragment("comm"),  // 245, 1572
    Fragment("Ge"),  // 246, 1571
    Fragment("for"),  // 247, 1561
    Fragment(" unto"),  // 248, 1556
    Fragment("   :"),  // 249, 1543
    Fragment(":1"),  // 250, 1529
    Fragment("are "),  // 251, 1506
    Fragment(" or "),  // 252, 1495
    Fragment("ugh"),  // 253, 1485
    Fragment(" sh"),  // 254, 1482
};
// clang-format on
