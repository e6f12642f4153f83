# Writes the Scripter's script resources into one C++ source as byte arrays, found by file name
# through embeddedScripterResource(). Run at build time whenever a resource changes.
file(GLOB resources LIST_DIRECTORIES false "${RESOURCE_DIR}/*")
list(SORT resources)
set(arrays "")
set(entries "")
set(index 0)
foreach(resource IN LISTS resources)
  get_filename_component(name "${resource}" NAME)
  file(READ "${resource}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char scripterResource${index}[] = {${bytes}0x00};\n")
  string(APPEND entries
         "        {\"${name}\", std::string_view(reinterpret_cast<const char*>(scripterResource${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Generated from src/scripter/resources at build time; do not edit.
#include <string_view>
#include <utility>

#include \"scripter/ScripterResources.h\"

namespace lumora {

namespace {

${arrays}
}  // namespace

std::optional<std::string_view> embeddedScripterResource(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> resources[] = {
${entries}    };
    for (const auto& [resourceName, bytes] : resources) {
        if (resourceName == name) {
            return bytes;
        }
    }
    return std::nullopt;
}

}  // namespace lumora
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
