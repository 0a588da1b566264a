#pragma once
// MD5 digest (RFC 1321). Not for security: the framework uses it only as a checksum helper.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class Md5 {
public:
    static std::array<uint8_t, 16> digest(std::string_view bytes);
    static std::string hex(std::string_view bytes);  // lower case, two digits per byte
};

}  // namespace game
