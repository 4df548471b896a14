/*
 * Checks the JSON reader and writer against fixed texts and against each other. The table of read
 * cases goes from text to value and back to text, so a mismatch there can come from either half.
 * The write tests build values directly and look only at the writer's text, apart from two that
 * feed it back to the reader. The two halves report failure differently: decoding gives a null
 * value, encoding gives an empty optional.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "online/MiniJSON.h"
#include "online/MiniJsonExtensions.h"

using namespace online;

namespace {

// The decoded value written back by the writer, or "FAIL" when the text does not decode (null decodes to none
// and is written as "null").
std::string roundTrip(std::string_view json) {
    // The decoded value is passed on unchecked, since a failed decode is a null value and not an
    // exception. "FAIL" is returned only when the encoder gives no text.
    auto v = MiniJSON::jsonDecode(json);
    auto text = MiniJSON::jsonEncode(v);
    return text.value_or("FAIL");
}

}  // namespace

TEST(MiniJsonRead, TableOfCases) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Expected texts use the writer's own spacing: a comma and a space between members, nothing
    // after the colon. Empty slots between commas are skipped, so [1,,2,] holds two elements, and
    // a repeated key keeps its first place but takes the last value. Text after a complete value
    // is ignored, which is why falsey reads as false, while 1-2 fails as a whole instead of
    // reading as 1.
    const Case cases[] = {
        {"{}", "{}"},
        {"  {\"a\" : 1 }", "{\"a\":1}"},
        {"[1,,2,]", "[1, 2]"},
        {"[,,1]", "[1]"},
        {"{,\"a\":1,,\"b\":2,}", "{\"a\":1, \"b\":2}"},
        {"{\"a\":1} trailing garbage", "{\"a\":1}"},
        {"{\"a\":1,\"a\":2,\"b\":3}", "{\"a\":2, \"b\":3}"},
        {"{\"a\":null}", "{\"a\":null}"},
        {"1e3", "1000"},
        {"-2.5E-1", "-0.25"},
        {"true", "true"},
        {"falsey", "false"},
        {"\"a\\/b\\\\c\\\"d\"", "\"a/b\\\\c\\\"d\""},
        {"\"\\b\\f\\n\\r\\t\"", "\"\\b\\f\\n\\r\\t\""},
        {"\"x\\qy\"", "\"xy\""},            // an unknown escape drops both characters
        {"\"a\\uZZZZb\"", "\"ab\""},        // four non-hex characters are consumed and give nothing
        {"\"\\u00e9\"", "\"\\u00e9\""},
        {"\"\\uD83D\\uDE00\"", "\"\\ud83d\\ude00\""},  // a surrogate pair is one character
        {"\"\\uD83Dx\"", "\"\\ufffdx\""},              // a lone half becomes U+FFFD
        {"\"\\uDE00\"", "\"\\ufffd\""},
        {"TRUE", "FAIL"},
        {"-", "FAIL"},
        {"1-2", "FAIL"},
        {"1e", "FAIL"},
        {"+1", "FAIL"},
        {"\f1", "FAIL"},  // only space, tab, CR and LF are blanks
        {"{\"a\":1", "FAIL"},
        {"{\"a\" 1}", "FAIL"},
        {"{a:1}", "FAIL"},
        {"{\"a\":}", "FAIL"},
        {"[1,2", "FAIL"},
        {"\"open", "FAIL"},
        {"\"\\u12\"", "FAIL"},
        {"", "FAIL"},
        {"[1, {\"a\": [tru]}]", "FAIL"},  // a failure deep inside fails the whole text
    };
    for (auto& c : cases) {
        std::string got = roundTrip(c.json);
        // A failing row is judged by the decoder's null result, so the text in `got` plays no part
        // in it. The {"a":null} row can be told from a failure because its key is still there in
        // the output.
        if (std::string(c.expected) == "FAIL") {
            EXPECT_TRUE(MiniJSON::jsonDecode(c.json).isNull()) << c.json;
        } else {
            EXPECT_EQ(got, c.expected) << c.json;
        }
    }
}

TEST(MiniJsonRead, NullMemberStaysWithNoValueAndNumbersAreDoubles) {
    auto t = MiniJsonExtensions::hashtableFromJson("{\"n\":null,\"i\":10,\"s\":\"x\"}");
    ASSERT_TRUE(t);
    // Contains asks whether the key is there and HasValue whether it holds something other than
    // null, so a null member answers yes and then no.
    ASSERT_TRUE(t->Contains("n"));
    EXPECT_FALSE(t->HasValue("n"));
    // Even a number without a point is stored as a double; its text form still comes out as 10,
    // not 10.0.
    EXPECT_TRUE(t->Find("i")->isDouble());
    EXPECT_EQ(t->Find("i")->ToText(), "10");
    // Each helper gives nothing when the root is of the other kind. An empty list is a proper
    // result, so [] must be told apart from that.
    EXPECT_FALSE(MiniJsonExtensions::hashtableFromJson("[1]"));
    EXPECT_FALSE(MiniJsonExtensions::arrayListFromJson("{}"));
    ASSERT_TRUE(MiniJsonExtensions::arrayListFromJson("[]"));
}

TEST(MiniJsonRead, RawBytesAndControlCharactersAreKept) {
    // The text holds the two UTF-8 bytes of an accented letter and a raw control byte, both
    // unescaped. The reader passes them through as they are, although strict JSON forbids raw
    // control characters in a string.
    auto v = MiniJSON::jsonDecode("\"caf\xC3\xA9\x01\"");
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(v.asString(), "caf\xC3\xA9\x01");
}

TEST(MiniJsonRead, HostileNestingFailsInsteadOfOverflowing) {
    // A reader that recurses once for each bracket would need 100,000 stack frames here. The call
    // has to come back with null instead of exhausting the stack.
    std::string deep(100000, '[');
    EXPECT_TRUE(MiniJSON::jsonDecode(deep).isNull());
    // One hundred closed levels are ordinary input and must still decode, so the depth limit may
    // not be set below that.
    std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_TRUE(MiniJSON::jsonDecode(fine).isList());
}

TEST(MiniJsonWrite, TextIsPureAsciiWithLowercaseEscapes) {
    // The writer leaves the slash alone, although the reader also accepts it escaped.
    EXPECT_EQ(*MiniJSON::jsonEncode(JsonValue("caf\xC3\xA9 a/b")), "\"caf\\u00e9 a/b\"");
    EXPECT_EQ(*MiniJSON::jsonEncode(JsonValue("\xF0\x9F\x98\x80")), "\"\\ud83d\\ude00\"");
    // 0x7F is ASCII but not printable, so it is escaped like the control characters below 0x20.
    EXPECT_EQ(*MiniJSON::jsonEncode(JsonValue("\x01\x7F")), "\"\\u0001\\u007f\"");
    // A char becomes a string of one character, not its numeric code.
    EXPECT_EQ(*MiniJSON::jsonEncode(JsonValue('q')), "\"q\"");
    EXPECT_EQ(*MiniJSON::jsonEncode(JsonValue("\xFF")), "\"\\ufffd\"");  // malformed UTF-8
}

TEST(MiniJsonWrite, WhatTheWriterWritesTheReaderReadsBack) {
    const char* texts[] = {"plain", "quote\" backslash\\ slash/", "\xF0\x9F\x98\x80 emoji", "tab\tnl\n\x02",
                           "\xE4\xB8\xAD\xE6\x96\x87"};
    for (auto t : texts) {
        auto written = MiniJSON::jsonEncode(JsonValue(t));
        ASSERT_TRUE(written);
        EXPECT_EQ(MiniJSON::jsonDecode(*written).asString(), t);
    }
}

TEST(MiniJsonWrite, Numbers) {
    struct Case {
        double value;
        const char* text;
    };
    // Doubles are written with at most 15 significant digits: 0.1 + 0.2 is really
    // 0.30000000000000004 and comes out as 0.3. Exponent form starts at 1E+15 for large values and
    // below 0.0001 for small ones, with a sign and at least two exponent digits.
    const Case cases[] = {{10, "10"},       {0, "0"},          {-3.5, "-3.5"},
                          {0.1 + 0.2, "0.3"}, {1e15, "1E+15"},  {123456789012345.0, "123456789012345"},
                          {1e-5, "1E-05"},  {0.0001, "0.0001"}, {2.5e20, "2.5E+20"}};
    for (auto& c : cases) EXPECT_EQ(*MiniJSON::jsonEncode(JsonValue(c.value)), c.text) << c.value;
    // A 64-bit integer keeps all 19 digits; going through a double would lose the last ones.
    EXPECT_EQ(*MiniJSON::jsonEncode(JsonValue(1234567890123456789LL)), "1234567890123456789");
}

TEST(MiniJsonWrite, TablesListsAndOrderedMaps) {
    auto inner = MakeList();
    inner->push_back(true);
    // Adds a null element, which the writer must keep as null and not leave out.
    inner->emplace_back();
    auto t = MakeTable();
    t->Set("b", 1);
    t->Set("a", JsonValue(inner));
    t->Set("b", "two");  // keeps its place
    EXPECT_EQ(*MiniJsonExtensions::toJson(*t), "{\"b\":\"two\", \"a\":[true, null]}");

    // Keys come out in the order they were set, z before y, not sorted.
    OrderedTextMap m;
    m.Set("z", "1");
    m.Set("y", "\"");
    EXPECT_EQ(*MiniJsonExtensions::toJson(m), "{\"z\":\"1\", \"y\":\"\\\"\"}");
}

TEST(MiniJsonWrite, AValueThatCannotBeWrittenFailsTheWholeTree) {
    auto deep = MakeTable();
    // JSON has no way to write NaN or infinity, so this value, two levels below the root, has to
    // fail the whole text.
    deep->Set("x", std::numeric_limits<double>::quiet_NaN());
    auto list = MakeList();
    list->push_back(1);
    list->push_back(JsonValue(deep));
    auto top = MakeTable();
    top->Set("ok", "yes");
    top->Set("list", JsonValue(list));
    EXPECT_FALSE(MiniJsonExtensions::toJson(*top));
    // The tree shares this table instead of copying it, so changing it here changes what `top`
    // writes without setting it again.
    deep->Set("x", std::numeric_limits<double>::infinity());
    EXPECT_FALSE(MiniJsonExtensions::toJson(*top));
    deep->Set("x", 1.5);
    EXPECT_TRUE(MiniJsonExtensions::toJson(*top));
}

TEST(MiniJsonWrite, NestingDeeperThanTheReaderReadsIsNotWritten) {
    // Builds `levels` tables inside one another and returns the outermost; nest(3) is
    // {"a":{"a":{}}}.
    auto nest = [](int levels) {
        auto top = MakeTable();
        auto inner = top;
        for (int i = 1; i < levels; ++i) {
            auto next = MakeTable();
            inner->Set("a", JsonValue(next));
            inner = next;
        }
        return top;
    };
    // 513 levels is the deepest tree the writer accepts, and the reader must still take its text.
    // If either limit is changed alone, the writer could produce text the reader refuses.
    auto written = MiniJsonExtensions::toJson(*nest(513));
    ASSERT_TRUE(written);
    EXPECT_TRUE(MiniJSON::jsonDecode(*written).isTable());
    EXPECT_FALSE(MiniJsonExtensions::toJson(*nest(514)));

    // A table that contains itself has no bottom, so the writer must give up instead of recursing
    // on.
    auto cycle = MakeTable();
    cycle->Set("self", JsonValue(cycle));
    EXPECT_FALSE(MiniJsonExtensions::toJson(*cycle));
    cycle->Set("self", JsonValue());  // lets the table go
}

TEST(MiniJsonValue, TextFormAndBooleans) {
    // The text form of a boolean is capitalised, unlike the lowercase true in JSON text.
    EXPECT_EQ(JsonValue(true).ToText(), "True");
    EXPECT_EQ(JsonValue(10.0).ToText(), "10");
    EXPECT_EQ(JsonValue(7).ToText(), "7");
    EXPECT_EQ(JsonValue().ToText(), "");
    EXPECT_EQ(JsonValue(MakeTable()).ToText(), "");
    // Blanks around the word and its case are ignored. Anything other than the two words gives
    // nullopt, so a caller can tell "not a boolean" from false.
    EXPECT_EQ(ParseBool(" TRUE "), true);
    EXPECT_EQ(ParseBool("False"), false);
    EXPECT_EQ(ParseBool("1"), std::nullopt);
    EXPECT_EQ(ParseBool("yes"), std::nullopt);
}
