// Text from outside the program (an environment variable, a path, a file name, an option's
// value) as the hosts show it in a message: its control bytes (C0, DEL, and C1 whether as a
// byte or in UTF-8) written as \xNN escapes, so that a message can never move the cursor,
// set a title or clear a terminal. Other bytes, UTF-8 letters included, are kept.
#pragma once

#include <string>
#include <string_view>

namespace qdv {

std::string ShownText(std::string_view text);

}  // namespace qdv
