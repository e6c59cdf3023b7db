#pragma once
// Input text in another encoding, turned into UTF-8 as it is read. The
// stream puts the bytes it reads into the decoder and takes UTF-8 out.
#include <cstddef>
#include <cstdint>

enum class TextEncoding : uint8_t { Bytes, Utf8, Latin1, Cp1252, Cp437, Utf16Le, Utf16Be };

// The encoding a user names: "utf-8", "latin1", "cp1252" or "cp437" (in
// any case); a null or empty name stands for bytes passed as they are.
// False for any other name, or when the system cannot convert from it.
bool encodingNamed(const char* name, TextEncoding& encoding);

// The length of the valid UTF-8 character that starts text (length bytes
// there), 1 to 4; 0 when none does: an overlong form, a surrogate, a code
// past U+10FFFF, a stray or a cut sequence.
size_t utf8CharacterLength(const unsigned char* text, size_t length);

struct TextDecoder;
// Null when the conversion cannot be made (no memory, no such encoding).
TextDecoder* openDecoder(TextEncoding encoding);
void closeDecoder(TextDecoder* decoder);
// Where the next bytes read go, and how many fit there.
unsigned char* decoderSpace(TextDecoder* decoder, size_t& room);
void decoderFilled(TextDecoder* decoder, size_t count);
// Converts what the decoder holds into out, at most room bytes, and returns
// the number written. A character cut at the end of what was put in waits
// for its rest, unless the input has ended. Bytes that stand for no
// character become U+FFFD, the replacement character; so does what the
// system passes on as UTF-8 and is none (its old five- and six-byte forms).
size_t decodeText(TextDecoder* decoder, unsigned char* out, size_t room, bool inputEnded);
// A decoder from UTF-8 lets the stream read into its own buffer: valid
// UTF-8 stays where it was read, and only what follows a sequence that is
// none passes the decoder.
bool decodesInPlace(const TextDecoder* decoder);
// Of length bytes read in place, the whole valid characters they begin
// with: their length is returned, and the decoder takes the rest, for
// decodeText. Only while it holds nothing.
size_t keepValidPrefix(TextDecoder* decoder, const unsigned char* text, size_t length);
// Once decodeText gives nothing, what the decoder still holds is a
// character the last read cut, if anything: it moves to out (room bytes
// there), length gets its size, and the next read goes on after it. False
// when it does not fit there.
bool takeCutCharacter(TextDecoder* decoder, unsigned char* out, size_t room, size_t& length);
// How many U+FFFD the decoder has put in so far.
size_t replacedCount(const TextDecoder* decoder);
// The bytes are UTF-8 throughout; a character cut at their end counts as
// UTF-8 when more may follow.
bool isUtf8(const unsigned char* data, size_t length, bool moreFollows);
