#pragma once

#include "sim/runner/ScriptHandlerRegistry.h"

namespace lumora::sim {

// The album list of the open documents and the images of one album.
void registerAlbumHandlers(ScriptHandlerRegistry& registry);

}  // namespace lumora::sim
