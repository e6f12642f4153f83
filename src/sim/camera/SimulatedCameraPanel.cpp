#include "sim/camera/SimulatedCameraPanel.h"

#include <array>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "sim/SimulatedCaptureOne.h"

namespace lumora::sim {

namespace {

using platform::AccessibilityValue;

constexpr double rowHeight = 20;

struct PanelRow {
    std::string_view name;
    std::string (*value)(const SimulatedCamera&);
};

// The rows in the panel's order. The lens and the battery sit among the exposure values, as
// they do in the application, so a reader must tell them apart.
constexpr std::array<PanelRow, 6> panelRows = {{
    {"Serial Number", [](const SimulatedCamera& camera) { return camera.serial; }},
    {"Battery Level", [](const SimulatedCamera& camera) { return camera.battery; }},
    {"ISO", [](const SimulatedCamera& camera) { return camera.iso; }},
    {"Shutter Speed", [](const SimulatedCamera& camera) { return camera.shutter; }},
    {"Aperture", [](const SimulatedCamera& camera) { return camera.aperture; }},
    {"Lens",
     [](const SimulatedCamera& camera) {
         for (const auto& attribute : camera.attributes) {
             if (attribute.name == "Lens/Model") {
                 return attribute.value;
             }
         }
         return std::string();
     }},
}};

// The body the current document uses; none without a document or a camera.
const SimulatedCamera* panelCamera(const SimulatedCaptureOneState& state) {
    if (!state.currentDocumentID) {
        return nullptr;
    }
    for (const auto& document : state.documents) {
        if (document.identifier != *state.currentDocumentID || !document.camera) {
            continue;
        }
        for (const auto& body : state.cameras) {
            if (body.identifier == document.camera->identifier) {
                return &body;
            }
        }
    }
    return nullptr;
}

// A cell whose text stands in a control below it; the control reads the text afresh.
void addCell(SimulatedInterfaceBuilder& builder, const std::string& row, std::string_view column,
             std::string_view controlRole, std::string_view textAttribute,
             SimulatedElement::Getter text) {
    const std::string cell = row + "/" + std::string(column);
    builder.add(row, cell, "AXCell");
    SimulatedElement& control = builder.add(cell, cell + "/text", std::string(controlRole));
    control.computed[std::string(textAttribute)] = std::move(text);
}

}  // namespace

SimulatedCameraPanelLayout simulatedCameraPanelLayout(const SimulatedCaptureOneState& state) {
    SimulatedCameraPanelLayout layout;
    layout.shown = state.running && state.cameraPanelShown;
    const SimulatedCamera* camera = layout.shown ? panelCamera(state) : nullptr;
    if (camera == nullptr) {
        return layout;
    }
    layout.hasTitle = !camera->name.empty();
    for (const auto& row : panelRows) {
        layout.rowNames.emplace_back(row.name);
    }
    return layout;
}

void buildSimulatedCameraPanel(SimulatedInterfaceBuilder& builder, std::string_view windowKey,
                               SimulatedFrame area, const SimulatedCameraPanelLayout& layout) {
    if (!layout.shown) {
        return;
    }
    const std::string panel = "cameraSettings";
    SimulatedElement& group = builder.add(windowKey, panel, "AXGroup", area);
    group.values["AXIdentifier"] = std::string(captureone_names::cameraSettingsTool);
    group.values["AXTitle"] = std::string(captureone_names::cameraSettingsToolTitle);
    const std::string outline = panel + "/outline";
    builder.add(panel, outline, "AXOutline");

    double y = area.y;
    const auto addRow = [&](const std::string& key) -> std::string {
        const std::string row = outline + "/" + key;
        builder.add(outline, row, "AXRow", SimulatedFrame{area.x, y, area.width, rowHeight},
                    "AXRows");
        builder.alsoList(outline, "AXChildren", row);
        y += rowHeight;
        return row;
    };
    const auto valueOf = [](std::string (*read)(const SimulatedCamera&)) {
        return [read](const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
            const SimulatedCamera* camera = panelCamera(state);
            if (camera == nullptr) {
                return std::nullopt;
            }
            return read(*camera);
        };
    };
    if (layout.hasTitle) {
        addCell(builder, addRow("title"), "name", "AXStaticText", "AXValue",
                valueOf([](const SimulatedCamera& camera) { return camera.name; }));
    }
    for (const auto& name : layout.rowNames) {
        const std::string row = addRow(name);
        addCell(builder, row, "name", "AXStaticText", "AXValue",
                [name](const SimulatedCaptureOneState&) -> std::optional<AccessibilityValue> {
                    return name;
                });
        for (const auto& panelRow : panelRows) {
            if (panelRow.name == name) {
                addCell(builder, row, "value", "AXPopUpButton", "AXTitle", valueOf(panelRow.value));
            }
        }
    }
}

}  // namespace lumora::sim
