/*
 * Resolves the functions listed in ZipFunctions.inc on the first call and returns the same table
 * afterwards; a failed load stores nothing, so the next call tries again.
 */
#include "storage/ZipLibrary.h"

#include "platform/LoadedLibrary.h"

#include <optional>

const ZipLibrary& LoadZipLibrary() {
    static std::optional<ZipLibrary> loaded;
    if (!loaded) {
        LoadedLibrary library(LIBZIP_SONAME);
        ZipLibrary functions{};
#define NEMORIA_ZIP_FUNCTION(name) library.Resolve(functions.name, #name);
#include "storage/ZipFunctions.inc"
#undef NEMORIA_ZIP_FUNCTION
        loaded = functions;
    }
    return *loaded;
}
