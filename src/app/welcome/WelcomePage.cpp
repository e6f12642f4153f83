/*
 * Supplies the fixed texts, symbols and order of the guide's pages as one literal list, with no
 * input and no state kept between calls. The rows of the pages go through one small helper, which
 * leaves their ids to be drawn at random. The list feeds the illustration in two ways: a page's
 * own id picks its mock, while the ids at the front and back of the list decide which pages carry
 * the application's icon. Both work by comparing ids, so page ids must stay unique.
 */
#include "app/welcome/WelcomePage.h"

namespace lumora {

namespace {

// The texts are taken by value and moved on, so a literal is turned into a string once and that
// string ends up in the row. All three parameters have the same type, so swapped arguments still
// compile; the order is symbol, title, detail, as in the struct.
WelcomeHighlight highlight(std::string symbol, std::string title, std::string detail) {
    // The id is left out on purpose of the initializers, so its default runs and each call draws a
    // new random one. Two rows with the same three texts therefore still differ, and an id
    // remembered from one list does not find the row in a list built later. Designated
    // initializers have to follow the order in which the fields are declared, so moving a field in
    // the struct means moving it here.
    return {.symbol = std::move(symbol), .title = std::move(title), .detail = std::move(detail)};
}

}  // namespace

// In display order the ids run 0, 1, 7, 2, 3, 4, 5, 6, so index and id agree for the first two
// pages only: index 2 holds id 7 and index 7 holds id 6. Code that has an id must search for it
// instead of indexing with it. The front and back ids, 0 and 6, are the ones whose illustration
// gets the application's icon as its head.
std::vector<WelcomePage> welcomePages() {
    // A new page needs an unused id, 8 for instance, and shows the motto line until fillMock has a
    // case for it. Placed at either end, it takes over the application's icon and the page that
    // stood there falls back to its own symbol. Some texts also exist in the mocks as separate
    // literals: the three rows of page 1 share symbols and titles with its tiles, and the first
    // two row titles of page 6 are its permission labels, so a change on one side does not reach
    // the other.
    return {
        {.id = 0,
         .eyebrow = "YOUR TETHERED WORKFLOW, CONNECTED",
         .title = "Welcome to Lumora",
         .summary = "Keep camera settings, capture tools, references, session details, and your "
                    "crew in one focused workspace beside Capture One.",
         .symbol = "camera.aperture",
         .highlights =
             {
                 highlight("lock.shield", "Protect the shot",
                           "Save and lock live camera settings."),
                 highlight("square.grid.2x2", "Organize every set",
                           "Keep tools, folders, notes, and references together."),
                 highlight("iphone.and.arrow.forward", "Stay connected",
                           "Extend the workflow to iPhone, iPad, and Apple Watch."),
             }},
        {.id = 1,
         .eyebrow = "CAMERA CONTROL",
         .title = "Save the setup. Lock the intent.",
         .summary = "Assign the right camera to each set, see its live exposure values, and "
                    "protect the settings your team agreed on.",
         .symbol = "camera.fill",
         .highlights =
             {
                 highlight("square.and.arrow.down", "Save",
                           "Store the current ISO, shutter, aperture, and lens."),
                 highlight("arrow.left.arrow.right", "Recall",
                           "Select a Set to restore its saved exposure values."),
                 highlight("lock.fill", "Lock", "Correct setting drift while the lock is active."),
             }},
        {.id = 7,
         .eyebrow = "SWITCHING SETS",
         .title = "Switch Sets. Recall your setup.",
         .summary = "Open the Session menu and choose a Set. Lumora restores the setup you saved "
                    "to that Set before you shoot again.",
         .symbol = "square.stack",
         .highlights =
             {
                 highlight("plus", "Create a Set",
                           "Click + under Sets. The numbered name, such as SET-2, is editable."),
                 highlight("square.and.arrow.down", "Save each setup",
                           "Save camera settings in Camera Settings and save the style, guides, "
                           "and overlay in Adjust."),
                 highlight("arrow.left.arrow.right", "Switch and shoot",
                           "Style applies to new captures. Saved guides and overlay replace "
                           "what's in the viewer."),
                 highlight("slider.horizontal.3", "Only saved settings are recalled",
                           "If a tool has no preset saved to the destination Set, it stays "
                           "unchanged."),
             }},
        {.id = 2,
         .eyebrow = "CAPTURE + ADJUST",
         .title = "Repeatable tools for demanding sets.",
         .summary = "Automate your bracket method, save it for quicker and more consistent "
                    "brackets, then preserve the adjustments that define the job.",
         .symbol = "scope",
         .highlights =
             {
                 highlight("camera.metering.center.weighted", "Automated capture modes",
                           "Save repeatable focus bracket, exposure bracket, and plate "
                           "workflows."),
                 highlight("paintpalette.fill", "Style",
                           "Save and apply the active Capture One style workflow."),
                 highlight("ruler.fill", "Guides + overlays",
                           "Recall framing tools and client references."),
             }},
        {.id = 3,
         .eyebrow = "LIGHT",
         .title = "Keep every light setting within reach.",
         .summary = "Record the settings your crew needs in a focused table that stays with the "
                    "active set.",
         .symbol = "lightbulb.max.fill",
         .highlights =
             {
                 highlight("tablecells.fill", "Light Settings",
                           "Track channel, group, type, label, and modifier."),
                 highlight("dial.medium.fill", "Record the output",
                           "Keep power, meter readings, distance, and color temperature "
                           "together."),
                 highlight("rectangle.and.pencil.and.ellipsis", "Set-specific notes",
                           "Preserve lighting details independently for every set."),
             }},
        {.id = 4,
         .eyebrow = "SESSION",
         .title = "Know what arrived and what is missing.",
         .summary = "Lumora reads the active session structure so the team can see counts, "
                    "formats, selects, and references.",
         .symbol = "folder.fill.badge.gearshape",
         .highlights =
             {
                 highlight("folder.fill", "Capture + Output",
                           "Review image counts, file formats, folder sizes, and selects."),
                 highlight("arrow.left.arrow.right", "Compare",
                           "Check two folder trees for matching or missing work."),
                 highlight("airdrop", "References + Sharing",
                           "Keep creative references close and hand selected Capture One "
                           "images to the file manager to send them on."),
                 highlight("person.text.rectangle.fill", "Analyze Call Sheets",
                           "Extract names, roles, phone numbers, and email addresses before "
                           "adding selected crew to Contacts."),
             }},
        {.id = 5,
         .eyebrow = "LUMORA DEVICES",
         .title = "Put the right controls in the right hands.",
         .summary =
             "Connect approved iPhone and iPad devices to this computer on the same network. "
             "Apple Watch uses its paired iPhone's connection.",
         .symbol = "ipad.and.iphone",
         .highlights =
             {
                 highlight("ipad.landscape", "iPad",
                           "A larger workspace for camera, session, and capture controls."),
                 highlight("iphone", "iPhone",
                           "A compact workspace for essential on-set controls."),
                 highlight("applewatch", "Apple Watch",
                           "Use your paired iPhone's connection to save, lock, and view folder "
                           "readouts."),
             }},
        {.id = 6,
         .eyebrow = "READY",
         .title = "Nothing left to allow.",
         .summary = "Lumora starts in Reserve Area on new installs. It needs no permission to "
                    "reserve screen space or to work with Capture One when it is open.",
         .symbol = "checkmark.shield.fill",
         .highlights =
             {
                 highlight("gearshape.2.fill", "Capture One",
                           "Lumora works with Capture One as soon as it is open."),
                 highlight("accessibility", "Reserve Area",
                           "Moves other windows out of the strip's space through the window "
                           "manager."),
                 highlight("questionmark.circle.fill", "Reopen this guide",
                           "Choose Welcome to Lumora from the Lumora menu of the tray icon."),
             }},
    };
}

}  // namespace lumora
