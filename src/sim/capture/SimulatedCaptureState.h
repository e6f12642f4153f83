#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The images of a simulated document and how it captures: every image is a real file on disk
// with its variants (ratings, colour tags, selection), and a capture writes a new file into the
// document's capture folder named by the capture name format and counter.
namespace lumora::sim {

struct SimulatedVariant {
    std::string identifier;
    // 0 (unrated) to 5.
    int rating = 0;
    // 0 (none) to 7.
    int colorTag = 0;
    bool selected = false;
    // Colour tag writes fail inside the application.
    bool refusesColorTag = false;

    bool operator==(const SimulatedVariant&) const = default;
};

struct SimulatedImage {
    std::string identifier;
    std::filesystem::path file;
    // The name Capture One shows, the file's name with its extension.
    std::string name;
    std::int64_t pixelWidth = 6000;
    std::int64_t pixelHeight = 4000;
    std::vector<SimulatedVariant> variants;
    // Renames fail inside the application (the file is locked).
    bool refusesRename = false;

    bool operator==(const SimulatedImage&) const = default;
};

// The document's capture naming, as "capture name format", "capture name", "capture counter"
// and "capture counter increment" report it.
struct SimulatedCaptureNaming {
    std::string format = "[Capture Name]_[Capture Counter]";
    std::string name = "Capture";
    std::int64_t counter = 1;
    std::int64_t increment = 1;

    bool operator==(const SimulatedCaptureNaming&) const = default;
};

// A capture whose file is written but which Capture One has not registered yet.
struct SimulatedPendingCapture {
    std::string imageIdentifier;
    // Uptime at which the image joins the document and becomes the last captured file.
    double readyAt = 0;

    bool operator==(const SimulatedPendingCapture&) const = default;
};

// How one coming capture goes wrong.
enum class SimulatedCaptureFault {
    // The shot is taken and its file arrives, but the capture script's answer never comes.
    unanswered,
    // Capture One says the shot was taken, but no file ever arrives.
    fileNeverArrives,
    // A file is written, but Capture One keeps reporting the previous capture as the last one.
    staysBaseline,
};

struct SimulatedCaptureState {
    std::vector<SimulatedImage> images;
    SimulatedCaptureNaming naming;
    std::optional<std::filesystem::path> lastCapturedFile;
    // The variant the viewer shows ("primary variant"); none when the viewer is empty.
    std::optional<std::string> primaryVariantID;

    // The extension of captured raw files.
    std::string captureExtension = "CR3";
    std::size_t captureFileBytes = 4096;
    // The camera refuses to fire (no camera, card full).
    bool refusesCapture = false;
    // Seconds between the shot and the moment Capture One lists the new file.
    double captureLatency = 0;
    std::vector<SimulatedPendingCapture> pendingCaptures;
    // Images still to register, kept aside until they are ready.
    std::vector<SimulatedImage> unregisteredImages;
    // Faults of the coming captures, the first for the next one; each is used once.
    std::vector<SimulatedCaptureFault> captureFaults;
    // Images of the coming captures refuse renames, or their variants colour tags.
    bool newCapturesRefuseRename = false;
    bool newCapturesRefuseColorTag = false;

    int nextImageNumber = 1;

    SimulatedImage* image(std::string_view identifier);
    SimulatedImage* imageAtPath(const std::filesystem::path& file);
    // The variant and the image holding it.
    std::pair<SimulatedImage*, SimulatedVariant*> variant(std::string_view identifier);
    // Every variant marked selected, in image order.
    std::vector<std::pair<SimulatedImage*, SimulatedVariant*>> selectedVariants();

    // The image's first variant becomes the only one selected and the one the viewer shows.
    void selectAndShow(SimulatedImage& shown);
    // Registers the captures whose time has come; as in Capture One, each one is selected and
    // shown in the viewer as it arrives.
    void registerDueCaptures(double uptime);
    // Moves the counter past the highest number its naming gives a file in the folder, as
    // Capture One continues a session's numbering after a restart.
    void continueNumberingAfter(const std::filesystem::path& captureFolder);
    // The next capture's file name, its counter moved past any file of that name in the folder:
    // a capture never replaces one already there.
    std::string freeCaptureFileName(const std::filesystem::path& captureFolder);

    bool operator==(const SimulatedCaptureState&) const = default;
};

// Writes an image file into the folder and lists it with one unrated variant; the identifiers
// start with the prefix (the document's identifier keeps them apart across documents).
SimulatedImage& addSimulatedImage(SimulatedCaptureState& state, std::string_view identifierPrefix,
                                  const std::filesystem::path& folder, std::string_view fileName,
                                  std::size_t bytes = 4096);
// Lists a file already on disk the same way, leaving it as it is.
SimulatedImage& listSimulatedImage(SimulatedCaptureState& state, std::string_view identifierPrefix,
                                   const std::filesystem::path& file);
// The same, its variant selected in the browser and shown in the viewer: the image a style is
// saved from.
SimulatedImage& addSelectedSimulatedImage(SimulatedCaptureState& state,
                                          std::string_view identifierPrefix,
                                          const std::filesystem::path& folder,
                                          std::string_view fileName);

// The file name a capture gets from the naming: "[Capture Name]" and "[Capture Counter]" (four
// digits) filled in, other tokens dropped, the capture extension appended.
std::string simulatedCaptureFileName(const SimulatedCaptureState& state);

// The image name after a suffix was put into it the way the rename script does.
std::string simulatedNameWithSuffix(std::string_view oldName, std::string_view suffix,
                                    bool beforeCounter);

}  // namespace lumora::sim
