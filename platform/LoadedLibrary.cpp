/*
 * Loads a library on construction and turns a failed load or lookup into an Exception, so Symbol
 * only runs with the library loaded.
 */
#include "platform/LoadedLibrary.h"

#include "platform/Exception.h"

LoadedLibrary::LoadedLibrary(const char* soname) : FLibrary(QString::fromUtf8(soname)) {
    if (!FLibrary.load())
        throw Exception(FLibrary.errorString());
}

QFunctionPointer LoadedLibrary::Symbol(const char* name) {
    const QFunctionPointer function = FLibrary.resolve(name);
    if (!function)
        throw Exception(FLibrary.errorString());
    return function;
}
