#pragma once
// Object names with a number: Numbered("StartPoint ", 3) is "StartPoint 3".

#include <string>
#include <string_view>

namespace game {

inline std::string Numbered(std::string_view base, long long n) {
    std::string s(base);
    s.append(std::to_string(n));
    return s;
}

}  // namespace game
