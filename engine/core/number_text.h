#pragma once
// Reals to and from text in the C locale, as std::to_chars and std::from_chars do: the shortest
// text that reads back as the same number, and a read that must take the whole text. Kept here
// because not every standard library the game builds with has the floating-point forms.
#include <string>
#include <string_view>

namespace yume::number_text {

// The shortest decimal text that reads back as exactly `value` ("0.1", "1e+300", "inf", "nan").
std::string shortest(double value);
// The number the whole of `text` spells, as from_chars reads it (no leading '+', no spaces);
// false when it is not one.
bool parseReal(std::string_view text, double& out);

} // namespace yume::number_text
