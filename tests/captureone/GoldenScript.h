#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "support/TestSourcePath.h"

namespace lumora::testing {

inline std::string goldenScriptPath(std::string_view name) {
    return testSourcePath("captureone/golden/" + std::string(name) + ".applescript").string();
}

// The expected text of a long script template, kept in
// tests/captureone/golden/<name>.applescript (a final linefeed is not part of it).
inline std::string goldenScript(std::string_view name) {
    const std::string path = goldenScriptPath(name);
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing golden script " << path;
    std::ostringstream contents;
    contents << file.rdbuf();
    std::string text = contents.str();
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// Compares a long script template's text with the one kept in
// tests/captureone/golden/<name>.applescript. With LUMORA_UPDATE_GOLDEN=1 in the environment the
// file is written from the text instead; read the difference line by line before committing.
inline void expectGoldenScript(std::string_view name, const std::string& text) {
    const char* update = std::getenv("LUMORA_UPDATE_GOLDEN");
    if (update != nullptr && std::string_view(update) == "1") {
        std::ofstream(goldenScriptPath(name), std::ios::binary | std::ios::trunc) << text << '\n';
        return;
    }
    EXPECT_EQ(text, goldenScript(name)) << "golden script " << goldenScriptPath(name);
}

}  // namespace lumora::testing
