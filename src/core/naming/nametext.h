#pragma once
// Name strings between the three forms the program meets: plain Unicode text
// (typed characters, text files, settings), the escaped 8-bit text the naming
// fields edit, and the stored form of a record (UTF-16 for the Unicode and
// Microsoft platforms, Macintosh Roman codes for platform 1).
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

std::u16string Utf8ToUtf16(const std::string& Text);
std::string Utf16ToUtf8(const std::u16string& Text);

// Text read from a file: UTF-8 with or without a byte order mark when the
// bytes are valid UTF-8, otherwise Latin-1.
std::u16string DecodeTextFile(const std::vector<uint8_t>& Bytes);

// The stored form of Unicode text for a platform: Macintosh Roman codes for
// platform 1 ('?' where Mac Roman has no code), the text itself otherwise.
std::u16string UnicodeToStored(const std::u16string& Text, uint16_t PlatformID);
std::u16string StoredToUnicode(const std::u16string& Stored, uint16_t PlatformID);

// Plain Unicode text in the escaped form of a platform; a backslash is
// doubled, so the text comes back unchanged through EscapedToUnicode.
std::string UnicodeToEscaped(const std::u16string& Text, uint16_t PlatformID);
// The Unicode text an escaped field stands for.
std::u16string EscapedToUnicode(const std::string& Escaped, uint16_t PlatformID);

// Characters typed into an escaped field: those the 8-bit form can hold stay
// themselves (a backslash too: the user writes escapes), the others become
// "\XXXX" escapes; on platform 1 of their Mac Roman code, '?' without one.
std::string TypedToEscaped(const std::u16string& Typed, uint16_t PlatformID);

// At most Max UTF-16 code units, never ending in the first half of a pair.
std::u16string CutUtf16(const std::u16string& Text, size_t Max);

// A PostScript name from any text: printable ASCII (33 to 126) without the
// ten delimiters [ ] ( ) { } < > / %, at most 63 characters.
std::string PostScriptNameOf(const std::u16string& Text);
bool IsPostScriptNameCharacter(char16_t Ch);

}  // namespace tsy
