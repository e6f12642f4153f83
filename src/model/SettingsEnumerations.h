#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/JsonFwd.h"

// The vocabulary the settings record, the views, the menus and the mobile wire share. Every
// enumeration is stored as its raw text; an unknown text fails the record that holds it, except
// where a coder below says otherwise.
namespace lumora {

enum class ThemeColor {
    orange,
    blue,
    green,
    teal,
    pink,
    purple,
    red,
    yellow,
    captureOne,
    clearShaded
};
LUMORA_RAW_VALUE_ENUM(ThemeColor, {{ThemeColor::orange, "orange"},
                                   {ThemeColor::blue, "blue"},
                                   {ThemeColor::green, "green"},
                                   {ThemeColor::teal, "teal"},
                                   {ThemeColor::pink, "pink"},
                                   {ThemeColor::purple, "purple"},
                                   {ThemeColor::red, "red"},
                                   {ThemeColor::yellow, "yellow"},
                                   {ThemeColor::captureOne, "captureOne"},
                                   {ThemeColor::clearShaded, "clearShaded"}})

// The display title; `captureOne` shares the title of `orange`.
std::string_view title(ThemeColor theme);

// The interface language setting; stored only, texts are shown in English.
enum class AppLanguage { system, english, spanish, french, german, italian, portuguese, japanese };
LUMORA_RAW_VALUE_ENUM(AppLanguage, {{AppLanguage::system, "system"},
                                    {AppLanguage::english, "english"},
                                    {AppLanguage::spanish, "spanish"},
                                    {AppLanguage::french, "french"},
                                    {AppLanguage::german, "german"},
                                    {AppLanguage::italian, "italian"},
                                    {AppLanguage::portuguese, "portuguese"},
                                    {AppLanguage::japanese, "japanese"}})

std::string_view title(AppLanguage language);

// The word in front of a Set's number.
enum class SetSlotLabelStyle { set, look, shot, cam };
LUMORA_RAW_VALUE_ENUM(SetSlotLabelStyle, {{SetSlotLabelStyle::set, "SET"},
                                          {SetSlotLabelStyle::look, "LOOK"},
                                          {SetSlotLabelStyle::shot, "SHOT"},
                                          {SetSlotLabelStyle::cam, "CAM"}})

// The label of a Set: "LOOK-3" for display number 3 in style `look`.
std::string slotLabel(SetSlotLabelStyle style, int displayNumber);
// The style a stored settings text stands for: trimmed and upper-cased; `set` when it matches
// no style.
SetSlotLabelStyle setSlotLabelStyleFromSettings(std::string_view storedText);

enum class FolderRefreshCadence { manual, twentySeconds, sixtySeconds };
LUMORA_RAW_VALUE_ENUM(FolderRefreshCadence, {{FolderRefreshCadence::manual, "manual"},
                                             {FolderRefreshCadence::twentySeconds, "twentySeconds"},
                                             {FolderRefreshCadence::sixtySeconds, "sixtySeconds"}})

enum class ReferenceFileScope { bySet, general };
LUMORA_RAW_VALUE_ENUM(ReferenceFileScope, {{ReferenceFileScope::bySet, "bySet"},
                                           {ReferenceFileScope::general, "general"}})

// `multi` is Vura Zezarud: a second strip for a second session.
enum class SessionWorkflowMode { single, multi };
LUMORA_RAW_VALUE_ENUM(SessionWorkflowMode, {{SessionWorkflowMode::single, "single"},
                                            {SessionWorkflowMode::multi, "multi"}})

enum class SessionPanel { folders, references, moodboard, shotList, callSheet };
LUMORA_RAW_VALUE_ENUM(SessionPanel, {{SessionPanel::folders, "folders"},
                                     {SessionPanel::references, "references"},
                                     {SessionPanel::moodboard, "moodboard"},
                                     {SessionPanel::shotList, "shotList"},
                                     {SessionPanel::callSheet, "callSheet"}})

// Only `folders` and `references` can be selected; any other panel selects `references`.
SessionPanel selectableSessionPanel(SessionPanel panel);

enum class UtilityPanel { captureMode, lightSettings, scripter, captureOneAdjust };
LUMORA_RAW_VALUE_ENUM(UtilityPanel, {{UtilityPanel::captureMode, "captureMode"},
                                     {UtilityPanel::lightSettings, "lightSettings"},
                                     {UtilityPanel::scripter, "scripter"},
                                     {UtilityPanel::captureOneAdjust, "captureOneAdjust"}})

enum class CaptureMode { focusBracket, exposureBracket, plates };
LUMORA_RAW_VALUE_ENUM(CaptureMode, {{CaptureMode::focusBracket, "focusBracket"},
                                    {CaptureMode::exposureBracket, "exposureBracket"},
                                    {CaptureMode::plates, "plates"}})

// The screen edge of the strip; `left` and `right` are upright sidebars.
enum class DockEdge { top, bottom, left, right };
LUMORA_RAW_VALUE_ENUM(DockEdge, {{DockEdge::top, "top"},
                                 {DockEdge::bottom, "bottom"},
                                 {DockEdge::left, "left"},
                                 {DockEdge::right, "right"}})

bool isVertical(DockEdge edge);
// The edge as the menus and the status line name it ("Left side").
std::string_view menuTitle(DockEdge edge);

// The Watch reaches the Mac through its paired iPhone. Any stored text reads as the one case,
// so that files written with other connection modes still load; a value that is not text fails.
enum class WatchConnectionMode { pairedIPhone };
std::string_view toRawValue(WatchConnectionMode mode);
std::optional<WatchConnectionMode> fromRawValue(WatchConnectionMode, std::string_view raw);
const std::vector<std::pair<WatchConnectionMode, std::string_view>>& allCases(WatchConnectionMode);
void to_json(Json& json, const WatchConnectionMode& mode);
void from_json(const Json& json, WatchConnectionMode& mode);

// The window behaviour of the strip. Decoding also reads the older "aboveOtherApps" and
// "behindOtherApps" as `normalWindow`; fromRawValue accepts only the three raw texts.
enum class WindowStackingMode { menuBar, normalWindow, reserveArea };
std::string_view toRawValue(WindowStackingMode mode);
std::optional<WindowStackingMode> fromRawValue(WindowStackingMode, std::string_view raw);
const std::vector<std::pair<WindowStackingMode, std::string_view>>& allCases(WindowStackingMode);
void to_json(Json& json, const WindowStackingMode& mode);
// Fails with "Unknown window behavior: <text>" for any other text.
void from_json(const Json& json, WindowStackingMode& mode);
// The behaviour as the menus and the status line name it ("Reserve Area").
std::string_view menuTitle(WindowStackingMode mode);

}  // namespace lumora
