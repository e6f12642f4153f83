#pragma once

#include <filesystem>
#include <string_view>

#include "platform/CaptureOnePaths.h"

namespace lumora::sim {

// Lumora's capture-done hook as its installation leaves it for Capture One: a script that
// reports each capture's file and finishing time in the storage root's
// "captureDonePayload.json". Kept as script text; a macOS build compiles it with osacompile.
std::string_view simulatedCaptureDoneHookScript();

// Puts the hook into the simulated Capture One's Background Scripts folder, where Lumora finds
// it and moves it to `storageHook` when it registers it, unless it is in either place already.
// False when it could not be written.
bool installSimulatedCaptureDoneHook(const platform::CaptureOnePaths& captureOnePaths,
                                     const std::filesystem::path& storageHook);

}  // namespace lumora::sim
