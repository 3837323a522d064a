// SHA-256 (FIPS 180-4) of bytes in memory, as lowercase hex: the names the
// browser player's service worker keeps its files under (hashes.txt).
#pragma once
#include <string>
#include <string_view>

std::string sha256Hex(std::string_view bytes);
