#pragma once
// MD5 of a byte string, as lower-case hex. Used only to name thumbnail cache
// entries, where every program sharing the cache must compute the same name.

#include <string>
#include <string_view>

namespace tabulon {

std::string Md5Hex(std::string_view bytes);

}  // namespace tabulon
