/*
 * Checks how one line of comma-separated text is split into fields and freed of its quotes, with
 * the odd inputs a hand-edited file can hold.
 */
#include "platform/DelimitedText.h"

#include <gtest/gtest.h>

TEST(DelimitedText, SplitsAtCommasAndUnquotesFields) {
    struct Case {
        const char* Line;
        QStringList Fields;
    };
    // An empty line has no fields, but a pair of quotes is one empty field. Text right after a
    // closing quote starts a field of its own, and an unclosed quote runs to the end.
    const Case cases[] = {
        {"1,1899/12/30 07:30:00.000,15,5,\"起床\"", {"1", "1899/12/30 07:30:00.000", "15", "5", "起床"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {" a , b ", {" a ", " b "}},
        {"\"x, y\",z", {"x, y", "z"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\"", {""}},
        {"\"open", {"open"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitDelimitedText(QString::fromUtf8(c.Line)), c.Fields) << c.Line;
}
