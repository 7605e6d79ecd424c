#pragma once

#include <QLibrary>

// A library loaded when the program first needs it instead of at its start, by the SONAME it was
// built against, and kept loaded. Both the load and each function looked up throw Exception with the
// loader's reason when they fail.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* soname);

    template <typename Function>
    void Resolve(Function& function, const char* name) {
        function = reinterpret_cast<Function>(Symbol(name));
    }

private:
    QFunctionPointer Symbol(const char* name);

    QLibrary FLibrary;
};
