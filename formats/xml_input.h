#pragma once
// An XML download read with expat, a streaming parser: inputStream goes to
// it in blocks, so memory holds the elements open at the time and the text
// of the reference under way, whatever the size of the file. Entities,
// CDATA sections and character references are the parser's.
#include <cstddef>
#include <cstdint>

#include "formats/conversion.h"
#include "record/flat_buffer.h"

struct XmlInput;

// An element's number in the names its reader knows; noElement for any other.
constexpr int noElement = -1;

struct XmlEvents {
  // The elements the reader acts on: each one's number is its place here.
  const char* const* names;
  size_t nameCount;
  // An element opens; attributes holds names and values in turn, ending
  // with a null.
  void (*open)(XmlInput& input, int element, const char* name, const char** attributes);
  // An element closes; text is the character data inside it, its children's
  // included, as far as they left it there, to be changed in place at will.
  // Returns how much of it stays for the enclosing element: all of an inline
  // element's (<style>, <i>), none of a field that was taken.
  size_t (*close)(XmlInput& input, int element, const char* name, char* text, size_t length);
};

struct XmlOpenElement {
  int element;
  size_t text;  // offset of its character data in text
};

constexpr size_t xmlNameSlots = 512;

struct XmlInput {
  Conversion& conversion;
  XmlEvents events;
  void* reader;  // the reader's own state
  ByteBuffer text;
  FlatArray<XmlOpenElement> open;
  // The reference whose last element has closed: it goes to the run when
  // the next one starts, or as the last one at the end of the input.
  bool pending;
  long pendingLine;
  long line;  // the input line where the reference under way started
  bool stopped;
  struct XML_ParserStruct* parser;
  // The names' numbers by a hash of the name (number + 1; 0: empty), so
  // that an element costs one compare of its name.
  uint16_t slots[xmlNameSlots];
};

// Reads inputStream to its end, or until the run stops or the document
// turns out not to be well-formed: a reference finished by then is
// delivered, and so is the one under way at a malformed place.
void readXml(XmlInput& input);

// For the readers' events.
// The number of the element levels above the one at hand (0: itself);
// noElement above the root.
int xmlAncestor(const XmlInput& input, size_t levels);
const char* xmlAttribute(const char** attributes, const char* name);
// A reference starts: the one finished before it goes to the run first.
void xmlReferenceStart(XmlInput& input);
// The reference's last element has closed.
void xmlReferenceEnd(XmlInput& input);
// Blanks, tabs and line ends in runs become one blank, none at either end;
// returns the new length.
size_t squeezeBlanks(char* text, size_t length);
// An entry of each line of text (each CR or LF ends one), blank lines left out.
void entryPerLine(FullRecord& record, const char* tag, char* text, size_t length);
