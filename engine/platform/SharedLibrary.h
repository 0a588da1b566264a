#pragma once
// A shared library opened when it is first needed rather than by the loader at start-up. Every
// library a program is linked against is loaded, with all it depends on, and its symbols looked
// up before main() runs, also in a run that never calls it: the sound mixer (decoders, a
// synthesiser, sound servers) and the web client (TLS, LDAP, SSH) are ~40 libraries, once the
// larger part of a headless start. They are opened through this class when first used; a
// headless run that asks the web nothing never opens them.
#include <initializer_list>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // An open library stays loaded until the process ends: closing it would strand what it still
    // holds (its own allocations, threads, handlers it registered).
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the first of `names` (sonames, most specific first) that loads. False, with the
    // loader's reason in `error`, when none does.
    bool open(std::initializer_list<const char*> names, std::string& error);
    bool isOpen() const { return handle_ != nullptr; }

    // Sets `fn` to the library's function `name`. False, naming it in `error`, when the library
    // has none (or is not open).
    template <class F> bool find(F*& fn, const char* name, std::string& error) const {
        fn = reinterpret_cast<F*>(symbol(name));
        if (!fn) error = name_ + " has no " + name;
        return fn != nullptr;
    }

private:
    void* symbol(const char* name) const;
    void* handle_ = nullptr;
    std::string name_;
};

}  // namespace engine
