#include "captureone/documents/CaptureDoneHook.h"

#include <fmt/format.h>

#include <chrono>
#include <system_error>

#include "captureone/documents/CaptureDoneScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "platform/Log.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double registrationTimeout = 2.5;

// Moves a file the way the system's file manager does: never over an existing item, and across
// file systems by copying first.
std::expected<void, std::string> moveItem(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    std::error_code error;
    if (std::filesystem::exists(to, error)) {
        return std::unexpected(fmt::format("{} already exists", to.string()));
    }
    std::filesystem::rename(from, to, error);
    if (error == std::errc::cross_device_link) {
        error.clear();
        std::filesystem::copy_file(from, to, error);
        if (!error) {
            std::filesystem::remove(from, error);
        }
    }
    if (error) {
        return std::unexpected(
            fmt::format("{} -> {}: {}", from.string(), to.string(), error.message()));
    }
    return {};
}

std::expected<void, std::string> createFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::unexpected(fmt::format("{}: {}", folder.string(), error.message()));
    }
    return {};
}

bool itemExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

CaptureDoneHook::CaptureDoneHook(BridgeContext& context) : context_(context) {}

bool CaptureDoneHook::registerCaptureDoneHook(const std::string& bundleIdentifier) {
    // The bridge's operations check their access on their own threads, and a session bind
    // starts several at once: one registration at a time, so that the old hook is moved and
    // registered once, and the others find it registered. The registration script waits for
    // its turn at the runner anyway.
    const std::lock_guard registering(registrationMutex_);
    if (captureDoneHookRegisteredBundleIDs_.contains(bundleIdentifier)) {
        return true;
    }
    const auto hook = relocatedCaptureDoneHookURL();
    if (!hook) {
        return false;
    }
    const auto scriptFile = captureDoneScriptURL(*hook);
    const auto reply = context_.runAppleScript(
        scripts::registerCaptureDoneScriptScript(bundleIdentifier, scriptFile.string()),
        registrationTimeout);
    // Capture One answers the script it now has; any answer means it took the setting.
    if (!reply || text::trimmedWhiteSpace(*reply).empty()) {
        return false;
    }
    disableLegacyCaptureDoneHook(*hook);
    captureDoneHookRegisteredBundleIDs_.insert(bundleIdentifier);
    return true;
}

std::optional<std::filesystem::path> CaptureDoneHook::relocatedCaptureDoneHookURL() const {
    if (context_.storageRoot().empty()) {
        return std::nullopt;
    }
    const auto hook = context_.storageRoot() / "Scripts" / hookFileName;
    if (itemExists(hook)) {
        return hook;
    }
    if (context_.captureOnePaths().root.empty()) {
        return std::nullopt;
    }
    const auto legacy = context_.captureOnePaths().backgroundScriptsFolder() / hookFileName;
    if (!itemExists(legacy)) {
        return std::nullopt;
    }
    auto moved = createFolder(hook.parent_path());
    if (moved) {
        moved = moveItem(legacy, hook);
    }
    // Another strip's bridge registering at the same moment may have put it in place first; an
    // old copy still left is moved aside once the registration succeeds.
    if (!moved && !itemExists(hook)) {
        log::line("Lumora could not relocate capture-done hook: " + moved.error());
        return std::nullopt;
    }
    return hook;
}

std::filesystem::path CaptureDoneHook::captureDoneScriptURL(
    const std::filesystem::path& hook) const {
    const auto& scripter = context_.scripterFolder();
    const auto marker = scripter / "Auto Export Latest Capture" / "enabled";
    const auto helper = scripter / "Support" / "Auto Export Latest Capture Helper.scpt";
    if (!scripter.empty() && itemExists(marker) && itemExists(helper)) {
        return helper;
    }
    return hook;
}

void CaptureDoneHook::disableLegacyCaptureDoneHook(const std::filesystem::path& hook) const {
    if (context_.captureOnePaths().root.empty()) {
        return;
    }
    const auto legacy = context_.captureOnePaths().backgroundScriptsFolder() / hookFileName;
    if (legacy.lexically_normal() == hook.lexically_normal() || !itemExists(legacy)) {
        return;
    }
    const auto secondsSince1970 = std::chrono::duration_cast<std::chrono::seconds>(
                                      context_.runner().clock().now().time_since_epoch())
                                      .count();
    const auto folder = context_.captureOnePaths().disabledScriptsFolder();
    const auto disabledCopy =
        folder / fmt::format("Lumora_TetherCaptureDone_legacy_{}.scpt", secondsSince1970);
    auto moved = createFolder(folder);
    if (moved) {
        moved = moveItem(legacy, disabledCopy);
    }
    if (!moved) {
        log::line("Lumora could not disable legacy Background Scripts hook: " + moved.error());
    }
}

}  // namespace lumora
