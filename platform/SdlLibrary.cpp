/*
 * Fills a table of SDL function pointers once and hands out its address, or null after a failure.
 */
#include "platform/SdlLibrary.h"

#include "platform/Exception.h"
#include "platform/LoadedLibrary.h"

#include <QDebug>

#include <optional>

namespace {

std::optional<SdlLibrary> Load() {
    try {
        LoadedLibrary library(SDL2_SONAME);
        SdlLibrary functions{};
// Expands to one lookup per listed function; a single missing symbol throws and discards the whole
// table.
#define NEMORIA_SDL_FUNCTION(name) library.Resolve(functions.name, #name);
#include "platform/SdlFunctions.inc"
#undef NEMORIA_SDL_FUNCTION
        // The pointers outlive library, since destroying a QLibrary does not unload it.
        return functions;
    } catch (const Exception& e) {
        qWarning().noquote() << "No sound:" << e.Message();
        return std::nullopt;
    }
}

} // namespace

const SdlLibrary* LoadSdlLibrary() {
    // A failed load is kept too, so later calls return null without trying again.
    static const std::optional<SdlLibrary> loaded = Load();
    return loaded ? &*loaded : nullptr;
}
