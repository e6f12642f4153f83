/*
 * Tests how raw script replies become capture records, and how a record changes when its file is
 * renamed. There are three reply forms, with four, two and six fields, and each parser rejects a
 * reply with missing fields or, where tested, too many. A bad number costs only that number, with
 * a default or an empty value in its place. The short form carries just path and counter and takes
 * the rest from a baseline record.
 */
#include <gtest/gtest.h>

#include "captureone/capture/CaptureOneWorkflowCapture.h"

namespace lumora {
namespace {

// The field separator. Joining it at run time keeps it apart from the text after it: in a single
// literal, "\x1ef" would be read as one longer hex escape.
const std::string rs = "\x1e";

TEST(CaptureOneWorkflowCaptureTests, ApplyingRename) {
    const CaptureOneWorkflowCapture capture{
        .path = "/C/IMG_1.CR3",
        .imageID = "I1",
        .namingFormat = "[Capture Name]_[Capture Counter]",
        .counterValue = 7,
        .counterIncrement = 1,
        .captureName = "Shoot",
    };
    // Only the file name changes. Folder, extension, image ID and counter carry over.
    auto renamed = capture.applyingRename(std::string("Look_01"), true);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->path, "/C/Look_01.CR3");
    EXPECT_EQ(renamed->imageID, "I1");
    EXPECT_EQ(renamed->counterValue, 7);

    // A failed rename gives no record at all, whereas a rename without a name gives the record
    // back unchanged.
    EXPECT_FALSE(capture.applyingRename(std::string("Look_01"), false));
    EXPECT_EQ(capture.applyingRename(std::nullopt, true), capture);
}

TEST(CaptureOneWorkflowCaptureTests, NamingStateReply) {
    // The fields are path, naming format, capture name and increment. The leading line break is
    // trimmed away, which leaves an empty path, and that is valid here.
    auto state =
        captureNamingStateFromReply("\n" + rs + "[Capture Name]" + rs + "Shoot" + rs + "2\r\n");
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, (CaptureOneWorkflowCapture{.path = "",
                                                 .imageID = "",
                                                 .namingFormat = "[Capture Name]",
                                                 .counterValue = std::nullopt,
                                                 .counterIncrement = 2,
                                                 .captureName = "Shoot"}));
    // Only line breaks are trimmed: blanks belong to the fields.
    EXPECT_EQ(captureNamingStateFromReply(" /C/a.CR3" + rs + "f" + rs + "n" + rs + "x")->path,
              " /C/a.CR3");
    // An increment that isn't a number falls back to 1, and the rest of the reply is kept.
    EXPECT_EQ(captureNamingStateFromReply(rs + "f" + rs + "n" + rs + "many")->counterIncrement, 1);
    // Exactly four fields are required: three are too few, and the five on the next line too many.
    EXPECT_FALSE(captureNamingStateFromReply(rs + "f" + rs + "n"));
    EXPECT_FALSE(captureNamingStateFromReply(rs + "f" + rs + "n" + rs + "1" + rs + "x"));
}

TEST(CaptureOneWorkflowCaptureTests, LastCaptureWithCounterReply) {
    const CaptureOneWorkflowCapture baseline{.path = "/C/a.CR3",
                                             .imageID = "",
                                             .namingFormat = "fmt",
                                             .counterValue = std::nullopt,
                                             .counterIncrement = 2,
                                             .captureName = "Shoot"};
    // A plus sign before the counter is accepted. The increment of 2 is the baseline's, since this
    // reply has no field for it.
    auto next = lastCaptureWithCounterFromReply("/C/b.CR3" + rs + "+12\n", baseline);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->path, "/C/b.CR3");
    EXPECT_EQ(next->counterValue, 12);
    EXPECT_EQ(next->namingFormat, "fmt");
    EXPECT_EQ(next->counterIncrement, 2);
    EXPECT_EQ(next->captureName, "Shoot");

    // "1.5" is not a whole number, so the counter stays empty, but the capture itself is still
    // reported.
    EXPECT_FALSE(lastCaptureWithCounterFromReply("/C/b.CR3" + rs + "1.5", baseline)->counterValue);
    EXPECT_FALSE(lastCaptureWithCounterFromReply("", baseline));
    // A record without a path would be of no use to the caller, so an empty path means no capture
    // even when a counter is present.
    EXPECT_FALSE(lastCaptureWithCounterFromReply(rs + "3", baseline));
    EXPECT_FALSE(lastCaptureWithCounterFromReply("/C/b.CR3", baseline));
}

TEST(CaptureOneWorkflowCaptureTests, LastCaptureDetailsReply) {
    // The order is path, image ID, format, counter, increment, name. The twenty nines exceed 64
    // bits and leave the counter empty, and "two" makes the increment 1. Unlike in the naming
    // state, outer blanks are trimmed.
    auto details =
        lastCaptureDetailsFromReply(" /C/b.CR3" + rs + "IMG-9" + rs + "fmt" + rs +
                                    "99999999999999999999" + rs + "two" + rs + "Shoot \n");
    ASSERT_TRUE(details);
    EXPECT_EQ(*details, (CaptureOneWorkflowCapture{.path = "/C/b.CR3",
                                                   .imageID = "IMG-9",
                                                   .namingFormat = "fmt",
                                                   .counterValue = std::nullopt,
                                                   .counterIncrement = 1,
                                                   .captureName = "Shoot"}));
    // A negative counter is kept as it is, and an empty image ID doesn't spoil the reply. An empty
    // path or a missing sixth field does, as the next two checks show.
    EXPECT_EQ(lastCaptureDetailsFromReply("/p" + rs + rs + "f" + rs + "-3" + rs + "5" + rs + "n")
                  ->counterValue,
              -3);
    EXPECT_FALSE(lastCaptureDetailsFromReply("/p" + rs + rs + "f" + rs + "3" + rs + "5"));
    EXPECT_FALSE(lastCaptureDetailsFromReply(rs + "I" + rs + "f" + rs + "3" + rs + "5" + rs + "n"));
}

}  // namespace
}  // namespace lumora
