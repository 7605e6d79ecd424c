#include "storage/ZipLibrary.h"

#include "platform/Exception.h"

#include <QLibrary>

#include <optional>

namespace {

ZipLibrary Resolve(QLibrary& library) {
    ZipLibrary functions{};
#define NEMORIA_ZIP_FUNCTION(name)                                                                               \
    functions.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                                \
    if (!functions.name)                                                                                         \
        throw Exception(library.errorString());
#include "storage/ZipFunctions.inc"
#undef NEMORIA_ZIP_FUNCTION
    return functions;
}

} // namespace

const ZipLibrary& LoadZipLibrary() {
    static std::optional<ZipLibrary> loaded;
    if (!loaded) {
        // The library the program was built against, by its SONAME.
        QLibrary library(QStringLiteral(LIBZIP_SONAME));
        if (!library.load())
            throw Exception(library.errorString());
        loaded = Resolve(library);
    }
    return *loaded;
}
