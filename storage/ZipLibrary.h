#pragma once

#include <zip.h>

// libzip, loaded when the first sound pack is unpacked instead of when the program starts: with the
// compression and crypto libraries it brings it costs about a tenth of the main window's first
// showing, and most starts unpack nothing.
struct ZipLibrary {
#define NEMORIA_ZIP_FUNCTION(name) decltype(&::name) name;
#include "storage/ZipFunctions.inc"
#undef NEMORIA_ZIP_FUNCTION
};

// The loaded library; throws Exception (the loader's reason) if it or one of its functions is missing.
const ZipLibrary& LoadZipLibrary();
