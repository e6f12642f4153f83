/*
 * Answers accessibility requests and posted input for a simulated application from a map of keyed
 * elements. Each request that needs the elements locks the application's state, reduces it to a
 * layout, and rebuilds the map if that layout differs from the one last built. Handles carry
 * numbers that map to keys, not pointers, so they survive a rebuild. Presses, setters and clicks
 * change the state alone, and the elements catch up when the next request refreshes them. Input
 * events pass through a small front that tracks the pointer before the tree finds the element
 * under the point.
 */
#include "sim/accessibility/SimulatedAccessibilityTree.h"

#include <algorithm>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "sim/accessibility/SimulatedTools.h"
#include "sim/camera/SimulatedCameraPanel.h"

namespace lumora::sim {

namespace {

using platform::AccessibilityElement;
using platform::AccessibilityError;
using platform::AccessibilityPoint;
using platform::AccessibilityValue;
using Presentation = SimulatedAccessibilityState::DialogPresentation;

// Keys name elements in the map and are also what the state stores as the focused window and
// element, so they must stay the same across rebuilds. The sheet and the dialog window have
// separate keys, so a handle to one never answers for the other.
constexpr std::string_view applicationKey = "application";
constexpr std::string_view systemWideKey = "systemWide";
constexpr std::string_view windowKey = "window";
constexpr std::string_view sheetKey = "saveStyle";
constexpr std::string_view dialogWindowKey = "saveStyleWindow";
constexpr std::uint16_t returnKeyCode = 36;
// Frames of menus and items are worked out from these two sizes, and hit testing uses the same
// frames. A menu of 3 items is 66 high.
constexpr double menuItemHeight = 22;
constexpr double menuWidth = 220;

// Everything that decides which elements exist; values shown in them are read from the state
// when asked.
struct InterfaceLayout {
    bool running = false;
    std::string applicationName;
    std::string windowTitle;
    // Titles from the menu bar item down to the deepest open submenu. `shownMenus` has one entry
    // for each title, so a depth checked against this path is also a valid index there.
    std::vector<std::string> openMenuPath;
    // The items of each open menu along the path; none while it has not appeared.
    std::vector<std::optional<std::vector<SimulatedMenuItem>>> shownMenus;
    bool dialogShown = false;
    Presentation presentation = Presentation::sheet;
    std::string dialogTitle;
    bool nameFieldHasIdentifier = true;
    SimulatedToolsLayout tools;
    SimulatedCameraPanelLayout cameraPanel;

    // This comparison decides whether the tree is rebuilt. A new condition on which elements exist
    // needs a field here and a line in `layoutOf`, or the tree keeps showing the old shape.
    bool operator==(const InterfaceLayout&) const = default;
};

InterfaceLayout layoutOf(SimulatedCaptureOneState& state) {
    InterfaceLayout layout;
    layout.running = state.running;
    // Everything else keeps its default, so two layouts of a stopped application compare equal
    // whatever the state still holds, and no rebuild follows.
    if (!state.running) {
        return layout;
    }
    layout.applicationName = state.applicationName;
    const SimulatedDocument* document = state.currentDocument();
    layout.windowTitle = document ? document->name : state.applicationName;
    const auto& access = state.accessibility;
    layout.openMenuPath = access.openMenuPath;
    for (std::size_t depth = 0; depth < access.openMenuPath.size(); ++depth) {
        // The items are copied because the layout is kept in the snapshot after the state lock is
        // released. An open menu without items yet is stored as none, and its later appearance
        // makes the layouts differ.
        const auto* items = shownMenuItems(state, depth);
        layout.shownMenus.push_back(items ? std::optional(*items) : std::nullopt);
    }
    layout.dialogShown = isSaveStyleDialogShown(state);
    layout.presentation = access.saveStyleDialogPresentation;
    layout.dialogTitle = access.saveStyleDialogTitle;
    // The text typed into the name field is left out of the layout on purpose: the field reads it
    // when asked, so typing does not cause a rebuild.
    layout.nameFieldHasIdentifier = access.saveStyleNameFieldHasIdentifier;
    layout.tools = simulatedToolsLayout(state);
    layout.cameraPanel = simulatedCameraPanelLayout(state);
    return layout;
}

// Builds one open menu and, by recursion, the submenu open below it. `path` holds the titles that
// lead to this menu and must not be empty, since the depth is its size less one: {"A"} is depth 0
// and {"A", "B"} is depth 1.
void buildMenu(SimulatedInterfaceBuilder& builder, const std::string& ownerKey,
               const std::vector<SimulatedMenuItem>& items, const std::vector<std::string>& path,
               const InterfaceLayout& layout, double x, double y) {
    const std::size_t depth = path.size() - 1;
    // Each key extends its owner's, so a submenu's key is longer than that of the menu it hangs
    // from: "menubar/A/menu" has 14 characters and "menubar/A/menu/B/menu" has 21. `hitTest` and
    // the focused element lookup compare these lengths to find the deepest menu.
    const std::string menuKey = ownerKey + "/menu";
    builder.add(
        ownerKey, menuKey, "AXMenu",
        SimulatedFrame{x, y, menuWidth, menuItemHeight * static_cast<double>(items.size())});
    for (std::size_t index = 0; index < items.size(); ++index) {
        const SimulatedMenuItem& entry = items[index];
        const double itemY = y + menuItemHeight * static_cast<double>(index);
        const std::string itemKey = menuKey + "/" + entry.title;
        SimulatedElement& item = builder.add(menuKey, itemKey, "AXMenuItem",
                                             SimulatedFrame{x, itemY, menuWidth, menuItemHeight});
        item.values["AXTitle"] = entry.title;
        std::vector<std::string> itemPath = path;
        itemPath.push_back(entry.title);
        // The path is captured by value because the action is stored in the element and runs long
        // after this loop has ended.
        const auto press = [itemPath](SimulatedCaptureOneState& state) -> SimulatedResult {
            if (!pressMenuItem(state, itemPath)) {
                return std::unexpected(AccessibilityError::cannotComplete);
            }
            return {};
        };
        item.actions["AXPress"] = press;
        item.click = press;
        const std::size_t next = depth + 1;
        // The size check comes first because it guards both indexed reads. With {"A", "B"} open,
        // the item titled "B" in A's menu finds its title at index 1, and its submenu is placed
        // one menu width to the right, level with the item. Nothing is built while that submenu
        // has not appeared.
        if (entry.opensSubmenu() && next < layout.openMenuPath.size() &&
            layout.openMenuPath[next] == entry.title && layout.shownMenus[next]) {
            buildMenu(builder, itemKey, *layout.shownMenus[next], itemPath, layout, x + menuWidth,
                      itemY);
        }
    }
}

// Builds the dialog in one of two shapes with the same controls. As a sheet it is a child of the
// main window, so its window is the main one; as a window it is a child of the application and
// counts as its own. Control positions are offsets from the frame's top, so the buttons lie at 176
// in the sheet and 430 in the window.
void buildSaveStyleDialog(SimulatedInterfaceBuilder& builder, const InterfaceLayout& layout) {
    const bool asSheet = layout.presentation == Presentation::sheet;
    const std::string key(asSheet ? sheetKey : dialogWindowKey);
    const SimulatedFrame frame{500, asSheet ? 46.0 : 300.0, 600, 180};
    SimulatedElement& dialog = asSheet ? builder.add(windowKey, key, "AXSheet", frame)
                                       : builder.add(applicationKey, key, "AXWindow", frame);
    if (asSheet) {
        // A sheet is reachable both as a child and through this list, so callers may look for it
        // either way.
        builder.alsoList(windowKey, "AXSheets", key);
    } else {
        dialog.values["AXSubrole"] = std::string("AXDialog");
    }
    dialog.values["AXTitle"] = layout.dialogTitle;
    // The controls sit in a group, as a dialog's content view holds them.
    const std::string content = key + "/content";
    builder.add(key, content, "AXGroup");
    SimulatedElement& label = builder.add(content, key + "/label", "AXStaticText",
                                          SimulatedFrame{520, frame.y + 30, 80, 24});
    label.values["AXValue"] = std::string("Name:");
    SimulatedElement& field = builder.add(content, key + "/name", "AXTextField",
                                          SimulatedFrame{610, frame.y + 30, 460, 24});
    // Without the identifier a caller has to find the field by other means, such as its role or
    // its place beside the label.
    if (layout.nameFieldHasIdentifier) {
        field.values["AXIdentifier"] = std::string(captureone_names::saveStyleNameField);
    }
    field.focusable = true;
    // Read from the state on each request, so the answer is current even though the element was
    // built earlier.
    field.computed["AXValue"] =
        [](const SimulatedCaptureOneState& state) -> std::optional<AccessibilityValue> {
        return state.accessibility.saveStyleNameText;
    };
    field.setters["AXValue"] = [](SimulatedCaptureOneState& state,
                                  const AccessibilityValue& value) -> SimulatedResult {
        const auto* typed = std::get_if<std::string>(&value);
        // A value that is not a string is refused before the state is touched, so the text stays
        // as it was.
        if (typed == nullptr) {
            return std::unexpected(AccessibilityError::illegalArgument);
        }
        state.accessibility.saveStyleNameText = *typed;
        return {};
    };
    const auto confirm = [](SimulatedCaptureOneState& state) -> SimulatedResult {
        confirmSaveStyleDialog(state);
        return {};
    };
    // Return in the name field and the Save button share one handler, so both confirm in the same
    // way.
    field.returnKey = confirm;
    const auto addButton = [&](std::string suffix, std::string title, double x,
                               SimulatedElement::Action press) {
        SimulatedElement& button = builder.add(content, key + "/" + suffix, "AXButton",
                                               SimulatedFrame{x, frame.y + 130, 100, 28});
        button.values["AXTitle"] = std::move(title);
        // The click takes a copy first; the next line moves the handler away, so swapping the two
        // would leave the click empty.
        button.click = press;
        button.actions["AXPress"] = std::move(press);
    };
    addButton("cancel", std::string(captureone_names::cancelButtonTitle), 860,
              [](SimulatedCaptureOneState& state) -> SimulatedResult {
                  cancelSaveStyleDialog(state);
                  return {};
              });
    addButton("save", std::string(captureone_names::saveButtonTitle), 970, confirm);
}

// Builds the whole tree from the layout alone. The dialog is added after the window's other
// contents because hit testing lets later siblings win, which puts the sheet in front of the tools
// and the viewer.
void buildInterface(SimulatedInterfaceBuilder& builder, const InterfaceLayout& layout) {
    // Added before the running check, so the system-wide element exists even while the application
    // is stopped.
    builder.add("", std::string(systemWideKey), "AXSystemWide");
    if (!layout.running) {
        return;
    }
    SimulatedElement& application = builder.add("", std::string(applicationKey), "AXApplication",
                                                SimulatedFrame{0, 0, 1600, 1024});
    application.values["AXTitle"] = layout.applicationName;
    // References are stored as keys and resolved when asked, so they can name elements that are
    // added further down.
    application.elementReferences["AXMenuBar"] = "menubar";
    application.elementReferences["AXMainWindow"] = std::string(windowKey);

    builder.add(applicationKey, "menubar", "AXMenuBar", SimulatedFrame{0, 0, 1600, 22});
    double x = 0;
    for (const auto& title : simulatedMenuBarTitles()) {
        // Items are laid side by side with a width that grows with the title's length in bytes: a
        // 4-letter title is 56 wide, so the next item starts 56 further right.
        const double width = 24 + 8 * static_cast<double>(title.size());
        const std::string itemKey = "menubar/" + title;
        SimulatedElement& item =
            builder.add("menubar", itemKey, "AXMenuBarItem", SimulatedFrame{x, 0, width, 22});
        item.values["AXTitle"] = title;
        const auto open = [title](SimulatedCaptureOneState& state) -> SimulatedResult {
            if (!openMenuBarItem(state, title)) {
                return std::unexpected(AccessibilityError::cannotComplete);
            }
            return {};
        };
        item.actions["AXPress"] = open;
        item.click = open;
        // At most the item that starts the open path gets a menu, and just once its items have
        // appeared. The menu hangs at 22, the lower edge of the bar.
        if (!layout.openMenuPath.empty() && layout.openMenuPath.front() == title &&
            layout.shownMenus.front()) {
            buildMenu(builder, itemKey, *layout.shownMenus.front(), {title}, layout, x, 22);
        }
        x += width;
    }

    SimulatedElement& window = builder.add(applicationKey, std::string(windowKey), "AXWindow",
                                           SimulatedFrame{0, 22, 1600, 1000});
    window.values["AXSubrole"] = std::string("AXStandardWindow");
    window.values["AXTitle"] = layout.windowTitle;
    window.values["AXMain"] = true;
    // Creates the list empty, so a window without a sheet answers with an empty list instead of
    // `noValue`.
    window.elementLists["AXSheets"];
    builder.add(windowKey, "window/viewer", "AXGroup", SimulatedFrame{0, 22, 1200, 1000});
    buildSimulatedTools(builder, windowKey, SimulatedFrame{1200, 22, 400, 1000}, layout.tools);
    // The camera tool lies below the viewer, clear of the tools area's controls.
    buildSimulatedCameraPanel(builder, windowKey, SimulatedFrame{0, 882, 360, 140},
                              layout.cameraPanel);
    if (layout.dialogShown) {
        buildSaveStyleDialog(builder, layout);
    }
    // Front to back.
    auto& windows = builder.find(applicationKey)->elementLists["AXWindows"];
    if (layout.dialogShown && layout.presentation == Presentation::window) {
        windows.emplace_back(dialogWindowKey);
    }
    windows.emplace_back(windowKey);
}

}  // namespace

// The layout that the current elements were built from. It is declared in the header and defined
// here, which keeps the layout type private to this source. A `shared_ptr` can be destroyed where
// the type is incomplete, so the class needs no destructor of its own.
struct SimulatedAccessibilityTree::Snapshot {
    InterfaceLayout layout;
};

// Nothing is built yet; the first request does that. The application is held by reference and must
// outlive the tree.
SimulatedAccessibilityTree::SimulatedAccessibilityTree(SimulatedCaptureOne& captureOne)
    : captureOne_(captureOne) {}

// Runs `work` under the state lock, after the elements were brought up to date. `handle`,
// `elementFor` and `hitTest` take no lock themselves and rely on being called from inside here.
template <typename Work>
auto SimulatedAccessibilityTree::withCurrentTree(Work&& work) {
    return captureOne_.withState([&](SimulatedCaptureOneState& state) {
        refresh(state);
        return work(state);
    });
}

// Trust is checked before the handle, so an untrusted caller gets `notTrusted` even for a stale
// element. The pointer passed to `work` stays valid throughout it, because the elements are
// replaced at the start of a request and not during one.
template <typename Result, typename Work>
Result SimulatedAccessibilityTree::withTrustedElement(const AccessibilityElement& element,
                                                      Work&& work) {
    return withCurrentTree([&](SimulatedCaptureOneState& state) -> Result {
        if (!state.accessibility.trusted) {
            return std::unexpected(AccessibilityError::notTrusted);
        }
        const SimulatedElement* found = elementFor(element);
        if (found == nullptr) {
            return std::unexpected(AccessibilityError::invalidElement);
        }
        return work(state, found);
    });
}

void SimulatedAccessibilityTree::refresh(SimulatedCaptureOneState& state) {
    // Must come before the layout is taken, so that what it changes in the state shows in this
    // same request.
    letSaveStyleUserAct(state);
    InterfaceLayout layout = layoutOf(state);
    // There is no snapshot before the first request, which therefore always builds.
    if (snapshot_ && snapshot_->layout == layout) {
        return;
    }
    SimulatedInterfaceBuilder builder;
    buildInterface(builder, layout);
    // Pointers into the old map end here, while the handle numbers are untouched. The snapshot is
    // replaced last, so if building throws, the old one stays and the next request tries again.
    elements_ = builder.take();
    snapshot_ = std::make_shared<Snapshot>(Snapshot{std::move(layout)});
}

// Gives each key one number for the life of the tree, counting from 1. Entries are not removed, so
// an element that disappears and is shown again under the same key answers to its old handle.
AccessibilityElement SimulatedAccessibilityTree::handle(const std::string& key) {
    auto [entry, inserted] = identities_.try_emplace(key, nextIdentity_);
    if (inserted) {
        keys_.emplace(nextIdentity_++, key);
    }
    return AccessibilityElement(entry->second);
}

// Null has two causes, a number that was never given out and a key that is not shown now; callers
// treat both alike. The pointer holds until the next rebuild.
const SimulatedElement* SimulatedAccessibilityTree::elementFor(
    const AccessibilityElement& element) const {
    const auto key = keys_.find(element.identity());
    if (key == keys_.end()) {
        return nullptr;
    }
    const auto found = elements_.find(key->second);
    return found == elements_.end() ? nullptr : &found->second;
}

namespace {

// The window an element lies in: its nearest window ancestor (a sheet lies in its window).
std::optional<std::string> windowOf(
    const std::map<std::string, SimulatedElement, std::less<>>& elements, std::string key) {
    // The climb starts with the element itself, so a window is its own answer. With the sheet
    // shown, the name field goes through "saveStyle/content" and "saveStyle" to "window". The
    // application has an empty parent key, so an element outside the windows, such as a menu item,
    // ends with none.
    while (!key.empty()) {
        const auto found = elements.find(key);
        if (found == elements.end()) {
            return std::nullopt;
        }
        if (found->second.role == "AXWindow") {
            return key;
        }
        key = found->second.parentKey;
    }
    return std::nullopt;
}

}  // namespace

bool SimulatedAccessibilityTree::isProcessTrusted() const {
    return captureOne_.readState(
        [](const SimulatedCaptureOneState& state) { return state.accessibility.trusted; });
}

// A stopped application or another process ID gives a default element, not an error. Trust is not
// asked for here; it is checked once the handle is used.
AccessibilityElement SimulatedAccessibilityTree::applicationElement(std::int32_t processID) {
    return withCurrentTree([&](SimulatedCaptureOneState& state) {
        if (!state.running || processID != state.processID) {
            return AccessibilityElement{};
        }
        return handle(std::string(applicationKey));
    });
}

AccessibilityElement SimulatedAccessibilityTree::systemWideElement() {
    return withCurrentTree(
        [&](SimulatedCaptureOneState&) { return handle(std::string(systemWideKey)); });
}

// Attributes that depend on the tree or the focus are answered first, then the element's own
// tables in turn: computed, fixed values, references, lists. The first match wins, so a computed
// entry hides a fixed value of the same name.
std::expected<AccessibilityValue, AccessibilityError> SimulatedAccessibilityTree::attributeValue(
    const AccessibilityElement& element, std::string_view attribute) {
    using Result = std::expected<AccessibilityValue, AccessibilityError>;
    return withTrustedElement<Result>(
        element, [&](SimulatedCaptureOneState& state, const SimulatedElement* found) -> Result {
            const auto& access = state.accessibility;
            // The focus keys in the state can outlive their elements, for example after the dialog
            // closes, so they are checked before a handle is given.
            const auto shown = [&](const std::optional<std::string>& key) {
                return key && elements_.contains(*key);
            };
            if (attribute == "AXRole") {
                return found->role;
            }
            if (attribute == "AXParent") {
                if (found->parentKey.empty()) {
                    return std::unexpected(AccessibilityError::noValue);
                }
                return handle(found->parentKey);
            }
            // An element without a width falls through to the tables below, and without an entry
            // there it ends as `noValue`.
            if ((attribute == "AXPosition" || attribute == "AXSize") && found->frame.width > 0) {
                if (attribute == "AXPosition") {
                    return AccessibilityPoint{found->frame.x, found->frame.y};
                }
                return platform::AccessibilitySize{found->frame.width, found->frame.height};
            }
            if (attribute == "AXFocused" && found->focusable) {
                return access.focusedElementKey == found->key;
            }
            if (attribute == "AXEnabled") {
                return true;
            }
            // With no recorded window, or one that has gone, the front window answers. The list is
            // present because this element exists just while the application runs.
            if (attribute == "AXFocusedWindow" && found->key == applicationKey) {
                if (shown(access.focusedWindowKey)) {
                    return handle(*access.focusedWindowKey);
                }
                return handle(
                    elements_.at(std::string(applicationKey)).elementLists.at("AXWindows").front());
            }
            if (attribute == "AXFocusedUIElement" &&
                (found->key == applicationKey || found->key == systemWideKey)) {
                // An open menu holds the focus while it is shown.
                std::optional<std::string> deepestMenu;
                // Submenu keys extend the key of the menu they hang from, so the longest key
                // belongs to the deepest menu. It takes precedence over the focus recorded in the
                // state, which is left as it is and applies again when the menus close.
                for (const auto& [key, candidate] : elements_) {
                    if (candidate.role == "AXMenu" &&
                        (!deepestMenu || key.size() > deepestMenu->size())) {
                        deepestMenu = key;
                    }
                }
                if (deepestMenu) {
                    return handle(*deepestMenu);
                }
                if (shown(access.focusedElementKey)) {
                    return handle(*access.focusedElementKey);
                }
                return std::unexpected(AccessibilityError::noValue);
            }
            if (const auto computed = found->computed.find(attribute);
                computed != found->computed.end()) {
                if (auto value = computed->second(state)) {
                    return *std::move(value);
                }
                return std::unexpected(AccessibilityError::noValue);
            }
            if (const auto value = found->values.find(attribute); value != found->values.end()) {
                return value->second;
            }
            // A reference to an element that is not shown is passed over and ends as `noValue`,
            // not as a handle that would fail on its first use.
            if (const auto reference = found->elementReferences.find(attribute);
                reference != found->elementReferences.end() &&
                elements_.contains(reference->second)) {
                return handle(reference->second);
            }
            if (const auto list = found->elementLists.find(attribute);
                list != found->elementLists.end()) {
                std::vector<AccessibilityElement> handles;
                for (const auto& key : list->second) {
                    handles.push_back(handle(key));
                }
                return handles;
            }
            // Reached when the element has no list of children: a leaf reports an empty list, so a
            // caller walking the tree need not treat it as an error.
            if (attribute == "AXChildren") {
                return std::vector<AccessibilityElement>{};
            }
            return std::unexpected(AccessibilityError::noValue);
        });
}

// The two focus attributes are handled here since they concern the tree as a whole; others need a
// setter on the element, and without one the request is `unsupported`.
std::expected<void, AccessibilityError> SimulatedAccessibilityTree::setAttributeValue(
    const AccessibilityElement& element, std::string_view attribute,
    const AccessibilityValue& value) {
    using Result = std::expected<void, AccessibilityError>;
    return withTrustedElement<Result>(
        element, [&](SimulatedCaptureOneState& state, const SimulatedElement* found) -> Result {
            auto& access = state.accessibility;
            if (attribute == "AXFocused" && found->focusable) {
                const auto* focused = std::get_if<bool>(&value);
                if (focused == nullptr) {
                    return std::unexpected(AccessibilityError::illegalArgument);
                }
                // Taking the focus also makes the surrounding window the focused one. Setting
                // false clears the focus just if this element holds it, so it cannot take the
                // focus from another.
                if (*focused) {
                    access.focusedElementKey = found->key;
                    if (auto window = windowOf(elements_, found->key)) {
                        access.focusedWindowKey = *window;
                    }
                } else if (access.focusedElementKey == found->key) {
                    access.focusedElementKey.reset();
                }
                return {};
            }
            if (attribute == "AXFocusedWindow" && found->key == applicationKey) {
                const auto* target = std::get_if<AccessibilityElement>(&value);
                // A value of the wrong type and a stale handle both come out as null and are
                // refused. The role check also turns down a sheet, which is not a window here.
                const SimulatedElement* window = target ? elementFor(*target) : nullptr;
                if (window == nullptr || window->role != "AXWindow") {
                    return std::unexpected(AccessibilityError::illegalArgument);
                }
                access.focusedWindowKey = window->key;
                return {};
            }
            const auto setter = found->setters.find(attribute);
            if (setter == found->setters.end()) {
                return std::unexpected(AccessibilityError::unsupported);
            }
            return setter->second(state, value);
        });
}

std::expected<void, AccessibilityError> SimulatedAccessibilityTree::performAction(
    const AccessibilityElement& element, std::string_view action) {
    using Result = std::expected<void, AccessibilityError>;
    return withTrustedElement<Result>(
        element, [&](SimulatedCaptureOneState& state, const SimulatedElement* found) -> Result {
            // Raising works for each window without an entry in its actions. It records the
            // focused window; the order of the window list still comes from the layout.
            if (action == "AXRaise" && found->role == "AXWindow") {
                state.accessibility.focusedWindowKey = found->key;
                return {};
            }
            const auto handler = found->actions.find(action);
            if (handler == found->actions.end()) {
                return std::unexpected(AccessibilityError::unsupported);
            }
            // Copied: the action may change the state the element was built from.
            const auto run = handler->second;
            return run(state);
        });
}

std::optional<std::string> SimulatedAccessibilityTree::hitTest(AccessibilityPoint point) const {
    // Open menus lie in front of everything, the deepest in front; then the menu bar, then the
    // windows front to back. Each is searched down its children, later children in front.
    std::vector<std::string> roots;
    for (const auto& [key, element] : elements_) {
        if (element.role == "AXMenu") {
            roots.push_back(key);
        }
    }
    // Longer keys first puts a submenu ahead of the menu it opened from.
    std::ranges::sort(
        roots, [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    roots.emplace_back("menubar");
    const auto application = elements_.find(applicationKey);
    if (application != elements_.end()) {
        if (const auto windows = application->second.elementLists.find("AXWindows");
            windows != application->second.elementLists.end()) {
            roots.insert(roots.end(), windows->second.begin(), windows->second.end());
        }
    }
    for (const auto& root : roots) {
        const auto found = elements_.find(root);
        // The menu bar's key is added without a check, so a root that does not exist is skipped
        // here. The first root that holds the point settles the search, even if none of its
        // children does.
        if (found == elements_.end() || !found->second.frame.holds(point)) {
            continue;
        }
        std::string hit = root;
        while (true) {
            const SimulatedElement& current = elements_.at(hit);
            const auto children = current.elementLists.find("AXChildren");
            std::optional<std::string> deeper;
            if (children != current.elementLists.end()) {
                for (const auto& child : children->second) {
                    const auto entry = elements_.find(child);
                    // Menus hang below menu bar items as children but were already tried as roots,
                    // so they are left out of the descent. The loop does not stop at the first
                    // match: a later child overwrites an earlier one, and so the one in front is
                    // taken.
                    if (entry != elements_.end() && entry->second.role != "AXMenu" &&
                        entry->second.frame.holds(point)) {
                        deeper = child;
                    }
                }
            }
            if (!deeper) {
                return hit;
            }
            hit = *deeper;
        }
    }
    return std::nullopt;
}

// Needs the application's own element; any other, the system-wide one included, is refused as
// `invalidElement`. A point outside every root gives `noValue`.
std::expected<AccessibilityElement, AccessibilityError>
SimulatedAccessibilityTree::elementAtPosition(const AccessibilityElement& application,
                                              AccessibilityPoint point) {
    using Result = std::expected<AccessibilityElement, AccessibilityError>;
    return withTrustedElement<Result>(
        application, [&](SimulatedCaptureOneState&, const SimulatedElement* found) -> Result {
            if (found->key != applicationKey) {
                return std::unexpected(AccessibilityError::invalidElement);
            }
            const auto hit = hitTest(point);
            if (!hit) {
                return std::unexpected(AccessibilityError::noValue);
            }
            return handle(*hit);
        });
}

// Turns a press and a release into one click. An event aimed at another process is dropped, while
// one without a target is taken whether or not the application is frontmost.
void SimulatedAccessibilityTree::receiveMouseEvent(platform::MouseEventKind kind,
                                                   AccessibilityPoint point,
                                                   std::optional<std::int32_t> targetProcessID) {
    withCurrentTree([&](SimulatedCaptureOneState& state) {
        if (!state.running || (targetProcessID && *targetProcessID != state.processID)) {
            return;
        }
        if (kind == platform::MouseEventKind::leftButtonDown) {
            // Kept as a key because the tree may be rebuilt between press and release, which would
            // leave a pointer dangling.
            mouseDownKey_ = hitTest(point);
            return;
        }
        if (kind != platform::MouseEventKind::leftButtonUp) {
            return;
        }
        const auto hit = hitTest(point);
        // Cleared before the comparison, so a press serves one release at most. A release without
        // a press, or over another element, does nothing.
        const auto downKey = std::exchange(mouseDownKey_, std::nullopt);
        if (!hit || hit != downKey) {
            return;
        }
        // From here on, key events without a target process reach the application, as
        // `receiveKeyEvent` asks for this flag.
        state.frontmost = true;
        const SimulatedElement& element = elements_.at(*hit);
        if (element.focusable) {
            state.accessibility.focusedElementKey = element.key;
            if (auto window = windowOf(elements_, element.key)) {
                state.accessibility.focusedWindowKey = *window;
            }
        }
        {
            // `landedClicks` reads the list without the state lock, hence a lock of its own. It is
            // released before the handler runs, and the click is recorded even if the element has
            // no handler.
            std::lock_guard lock(landedMutex_);
            landed_.push_back(element.key);
        }
        if (element.click) {
            // Copied so that the handler does not depend on the element while it changes the
            // state. Its result is dropped because a mouse event has no reply to carry an error.
            const auto click = element.click;
            (void)click(state);
        }
    });
}

void SimulatedAccessibilityTree::receiveKeyEvent(std::uint16_t virtualKeyCode, bool keyDown,
                                                 std::optional<std::int32_t> targetProcessID) {
    withCurrentTree([&](SimulatedCaptureOneState& state) {
        // A targeted event must name this process, whatever is in front; one without a target
        // counts just while the application is frontmost.
        const bool addressed =
            targetProcessID ? *targetProcessID == state.processID : state.frontmost;
        if (!state.running || !addressed || !keyDown || virtualKeyCode != returnKeyCode) {
            return;
        }
        const auto& focused = state.accessibility.focusedElementKey;
        // No focus, or a focused element that is no longer shown, both lead to the end iterator,
        // and the key press is ignored.
        const auto element = focused ? elements_.find(*focused) : elements_.end();
        if (element != elements_.end() && element->second.returnKey) {
            const auto confirm = element->second.returnKey;
            (void)confirm(state);
        }
    });
}

std::optional<AccessibilityElement> SimulatedAccessibilityTree::elementForKey(
    std::string_view key) {
    return withCurrentTree([&](SimulatedCaptureOneState&) -> std::optional<AccessibilityElement> {
        // The map's transparent comparison allows the lookup without building a string; one is
        // made just for a key that is shown. Trust is not required.
        if (!elements_.contains(key)) {
            return std::nullopt;
        }
        return handle(std::string(key));
    });
}

std::vector<std::string> SimulatedAccessibilityTree::landedClicks() const {
    std::lock_guard lock(landedMutex_);
    return landed_;
}

std::optional<AccessibilityPoint> SimulatedInputEvents::pointerLocation() const {
    std::lock_guard lock(mutex_);
    return pointer_;
}

// The pointer moves even if the tree ignores the event. Its lock is released before the tree is
// called, so it is not held while the state lock is taken. True means the event was posted, not
// that it had an effect.
bool SimulatedInputEvents::postMouseEvent(platform::MouseEventKind kind, AccessibilityPoint point,
                                          std::optional<std::int32_t> targetProcessID) {
    {
        std::lock_guard lock(mutex_);
        pointer_ = point;
    }
    tree_.receiveMouseEvent(kind, point, targetProcessID);
    return true;
}

// Also returns true for keys the tree ignores, and leaves the pointer where it was.
bool SimulatedInputEvents::postKeyEvent(std::uint16_t virtualKeyCode, bool keyDown,
                                        std::optional<std::int32_t> targetProcessID) {
    tree_.receiveKeyEvent(virtualKeyCode, keyDown, targetProcessID);
    return true;
}

}  // namespace lumora::sim
