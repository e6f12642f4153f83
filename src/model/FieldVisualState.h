#pragma once

#include "model/JsonFwd.h"

namespace lumora {

// A value held against what it should be: it matches, it differs, or it cannot be told.
enum class FieldVisualState { pass, fail, unknown };
LUMORA_RAW_VALUE_ENUM(FieldVisualState, {{FieldVisualState::pass, "pass"},
                                         {FieldVisualState::fail, "fail"},
                                         {FieldVisualState::unknown, "unknown"}})

}  // namespace lumora
