#pragma once
// The bare class name of a type ("GameManager"), for log lines and asset names.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace game {

template <class T>
std::string typeNameOf() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    if (size_t lt = name.find('<'); lt != std::string::npos) {
        // Keep template arguments whole; strip only the namespace of the template itself.
        size_t colon = name.rfind("::", lt);
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace game
