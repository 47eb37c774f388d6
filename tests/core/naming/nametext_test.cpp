// Name text between Unicode, the escaped field form and the stored form.
#include <gtest/gtest.h>

#include "fontfile/tables/name.h"
#include "naming/nametext.h"

using namespace tsy;

TEST(NameText, TypedCharactersBecomeTheEscapedFormOfEachPlatform) {
  struct TCase {
    const char16_t* Typed;
    uint16_t Platform;
    const char* Escaped;
    const char16_t* Stored;  // what the record holds after decoding
  } cases[] = {
      // Latin-1 stays itself; the rest is escaped; a typed backslash starts an escape.
      {u"\u00A9 \u0141\u20AC", 3, "\xA9 \\0141\\20AC", u"\u00A9 \u0141\u20AC"},
      {u"a\\0041", 3, "a\\0041", u"aA"},
      // Mac Roman: é is Latin-1 and in Mac Roman; € (0xDB) shows as the currency
      // sign that code had before; Œ (0xCE) only as an escape of its code; Ł
      // has no Mac code at all.
      {u"\u00E9\u20AC\u0152\u0141", 1, "\xE9\xA4\\00CE?", u"\u008E\u00DB\u00CE?"},
      // Latin-1 characters Mac Roman lacks become '?' too.
      {u"\u00B9", 1, "?", u"?"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Escaped);
    const std::string escaped = TypedToEscaped(c.Typed, c.Platform);
    EXPECT_EQ(escaped, c.Escaped);
    EXPECT_EQ(EscapedToNameText(escaped, c.Platform), c.Stored);
  }
}

TEST(NameText, PlainTextRoundTripsThroughTheEscapedForm) {
  // A backslash in plain text (a path in a licence) must not become an escape.
  const std::u16string plain = u"C:\\Fonts\\ABCD \u00A9 \u0141\u00F3d\u017A \u2122";
  for (uint16_t platform : {0, 3}) EXPECT_EQ(EscapedToUnicode(UnicodeToEscaped(plain, platform), platform), plain);
  // Platform 1 keeps what Mac Roman has: ™ and ó, but not Ł or ź.
  EXPECT_EQ(EscapedToUnicode(UnicodeToEscaped(plain, 1), 1), u"C:\\Fonts\\ABCD \u00A9 ?\u00F3d? \u2122");
}

TEST(NameText, DecodesFilesAsUtf8WithOrWithoutBomElseLatin1) {
  EXPECT_EQ(DecodeTextFile({0xEF, 0xBB, 0xBF, 0xC2, 0xA9, 'x'}), u"\u00A9x");
  EXPECT_EQ(DecodeTextFile({0xC5, 0x81, 0x5C}), u"\u0141\\");
  EXPECT_EQ(DecodeTextFile({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600");
  // Not UTF-8 (a lone 0xA9, an overlong slash): every byte is Latin-1.
  EXPECT_EQ(DecodeTextFile({'a', 0xA9}), u"a\u00A9");
  EXPECT_EQ(DecodeTextFile({0xC0, 0xAF}), u"\u00C0\u00AF");
  EXPECT_EQ(Utf16ToUtf8(u"\u0141\U0001F600"), "\xC5\x81\xF0\x9F\x98\x80");
}

TEST(NameText, CutsNeverSplitASurrogatePair) {
  const std::u16string text = u"abc\U0001F600";  // the pair at units 3 and 4
  EXPECT_EQ(CutUtf16(text, 4), u"abc");
  EXPECT_EQ(CutUtf16(text, 5), text);
  EXPECT_EQ(CutUtf16(text, 2), u"ab");
}

TEST(NameText, PostScriptNamesKeepPrintableAsciiWithoutDelimiters) {
  EXPECT_EQ(PostScriptNameOf(u"\u0141\u00F3d\u017A Sans-Bold"), "dSans-Bold");
  EXPECT_EQ(PostScriptNameOf(u"A[b](c){d}<e>/f%g~!"), "Abcdefg~!");
  EXPECT_EQ(PostScriptNameOf(std::u16string(70, u'x')).size(), 63u);
}
