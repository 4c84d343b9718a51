#pragma once

#include <initializer_list>
#include <memory>
#include <string>

namespace eng {

// A shared library opened when it is first needed, for a dependency most runs never touch: until
// then it costs the process nothing, neither its mappings nor the start-up work of it and of every
// library it pulls in. A library once opened stays loaded for the rest of the process (GLib, for
// one, cannot be unloaded: its type registry would point into freed code).
class SharedLibrary {
public:
    // The first of `names` (sonames, tried in order) that loads, or null with the loader's
    // reason in `error`.
    static std::unique_ptr<SharedLibrary> Open(std::initializer_list<const char*> names, std::string* error);

    // Null when the library (or one it depends on) has no such symbol.
    void* Symbol(const char* name) const;

    // Sets `fn` to the symbol of that name; false, with `fn` null, when it is missing.
    template <class F>
    bool Bind(F*& fn, const char* name) const
    {
        fn = reinterpret_cast<F*>(Symbol(name));
        return fn != nullptr;
    }

    const std::string& name() const { return mName; }

private:
    SharedLibrary(void* handle, std::string name) : mHandle(handle), mName(std::move(name)) {}

    void* mHandle = nullptr;
    std::string mName;
};

}  // namespace eng
