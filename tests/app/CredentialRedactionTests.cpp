/*
 * Pins down two text filters with literal before-and-after pairs: one masks what follows a
 * credential word, the other shortens home folder paths to a tilde. The home folders are passed
 * in, so the tests depend on no real user or file.
 */
#include <gtest/gtest.h>

#include "app/CredentialRedaction.h"

namespace lumora::testing {
namespace {

TEST(CredentialRedactionTest, MasksValuesAfterCredentialWords) {
    struct Case {
        const char* text;
        const char* redacted;
    };
    // Blanks around the separator go and a colon turns into `=`, so "psk: 00ff" gives
    // "psk=<redacted>". A bare value ends at a blank, comma or semicolon, a quoted one at its
    // closing quote.
    const Case cases[] = {
        {"Password = hunter2, next", "Password=<redacted>, next"},
        {"passphrase:abc;rest", "passphrase=<redacted>;rest"},
        {"userPassword: x y", "userPassword=<redacted> y"},
        {"secret=a secret=b", "secret=<redacted> secret=<redacted>"},
        {"passcode=1234", "passcode=<redacted>"},
        {"token=abc.def", "token=<redacted>"},
        {"psk: 00ff", "psk=<redacted>"},
        {"credential=c1 credentials=c2", "credential=<redacted> credentials=<redacted>"},
        {"apiKey=k-123", "apiKey=<redacted>"},
        {"authorizationToken: t", "authorizationToken=<redacted>"},
        {R"({"apiKey": "abc def", "n": 1})", R"({"apiKey"=<redacted>, "n": 1})"},
        {"'token' = 'x y'", "'token'=<redacted>"},
        {"Authorization: Bearer eyJhbGciOi.x", "Authorization=<redacted>"},
        {"header Bearer eyJhbGciOi.x sent", "header Bearer <redacted> sent"},
        {"authorization: Basic dXNlcjpwYXNz", "authorization=<redacted>"},
        // Nothing to mask: no separator after the word, or an everyday word.
        {"excludes passwords, and account credentials.", nullptr},
        {"token refreshed; keyboard shortcut used", nullptr},
        {"basic settings applied", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto redacted = redactingCredentials(c.text);
        ASSERT_TRUE(redacted.has_value());
        // A null `redacted` means the text must come back unchanged.
        EXPECT_EQ(*redacted, c.redacted ? c.redacted : c.text);
    }
}

TEST(CredentialRedactionTest, AbbreviatesEveryHomePathLiterally) {
    // Matching is by text, not by path component, and by case: `/Users/studio2` becomes `~2`,
    // while `/users/studio` stays.
    EXPECT_EQ(abbreviatingHome("/Users/studio/Library/Logs and /Users/studio2 but /users/studio",
                               {"/Users/studio"}),
              "~/Library/Logs and ~2 but /users/studio");
    EXPECT_EQ(abbreviatingHome("/home/a/x /data/homes/a/y", {"/home/a", "/data/homes/a"}),
              "~/x ~/y");
    // An empty home would match everywhere and "/" at every separator, so both must be skipped.
    EXPECT_EQ(abbreviatingHome("/etc/x", {"", "/"}), "/etc/x") << "no home, nothing replaced";
}

}  // namespace
}  // namespace lumora::testing
