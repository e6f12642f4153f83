/*
 * Supplies the line blocks from which camera scripts are put together. The blocks work together
 * through AppleScript variables: the document lines have to come before appendActiveCameraLines,
 * which reads docRef and leaves camRef, camID and camName for the lines after it. Exposure reads
 * take the camera's variable name from the caller and leave theISO, theShutter and theAperture.
 */
#include "captureone/camera/detail/CameraScriptText.h"

#include <utility>

namespace lumora::scripts::detail {

// The identifier is recorded as an argument and does not alter the script text, so the lines
// passed in must already address that document.
Script cameraScript(std::string_view templateName, std::string_view bundleIdentifier,
                    const std::optional<std::string>& documentID, std::vector<std::string> lines) {
    Script script = tellApplicationScript(templateName, bundleIdentifier, std::move(lines));
    if (documentID) {
        script.arguments["documentID"] = *documentID;
    }
    return script;
}

// Indents by one step per pass; zero levels give the lines back unchanged.
std::string indentedBy(std::string_view lines, int levels) {
    std::string indented(lines);
    for (int level = 0; level < levels; ++level) {
        indented = indentedScriptLines(indented);
    }
    return indented;
}

std::string documentLines(const std::optional<std::string>& documentID,
                          std::string_view fallbackLine) {
    return indentedBy(documentReferenceScript(documentID, fallbackLine), 1);
}

// A failed read leaves the variable as it was, so it needs a default beforehand. A level is four
// blanks, so level 2 indents by eight; it must not be negative, as the cast would turn it into a
// huge length.
void appendGuardedRead(std::vector<std::string>& lines, std::string_view variable,
                       std::string_view expression, int level) {
    const std::string indent(static_cast<std::size_t>(level) * 4, ' ');
    lines.push_back(indent + "try");
    lines.push_back(indent + "    set " + std::string(variable) + " to " + std::string(expression));
    lines.push_back(indent + "end try");
}

// The defaults come first and the reads are guarded one by one, so a camera without a readable
// aperture still reports its ISO and shutter speed.
void appendExposureReads(std::vector<std::string>& lines, std::string_view cameraVariable,
                         int level) {
    const std::string indent(static_cast<std::size_t>(level) * 4, ' ');
    const std::string camera(cameraVariable);
    lines.push_back(indent + "set theISO to \"\"");
    lines.push_back(indent + "set theShutter to \"\"");
    lines.push_back(indent + "set theAperture to \"\"");
    appendGuardedRead(lines, "theISO", "(ISO of " + camera + ") as string", level);
    appendGuardedRead(lines, "theShutter", "(shutter speed of " + camera + ") as string", level);
    appendGuardedRead(lines, "theAperture", "(aperture of " + camera + ") as string", level);
}

// An error and a `missing value` are separate ways of having no camera, so both are tested. The
// identifier and the name are optional and stay "" when unreadable.
void appendActiveCameraLines(std::vector<std::string>& lines) {
    lines.insert(lines.end(), {
                                  "    set camRef to missing value",
                                  "    try",
                                  "        set camRef to camera of docRef",
                                  "    on error",
                                  "        return \"NO_CAMERA\"",
                                  "    end try",
                                  "    if camRef is missing value then return \"NO_CAMERA\"",
                                  "    set camID to \"\"",
                                  "    set camName to \"\"",
                              });
    appendGuardedRead(lines, "camID", "identifier of camRef as text");
    appendGuardedRead(lines, "camName", "name of camRef as text");
}

}  // namespace lumora::scripts::detail
