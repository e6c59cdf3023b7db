// BRS/Colleague: two-letter tags ("AU  Smith-J. Jones-MA.").
#include <cstring>

#include "formats/item_rules.h"
#include "formats/tagged_format.h"

// Describes the BRS layout and turns its tagged text into item fields. Each mapping row pairs a
// tag with a field and the function that takes its text. Authors and keywords are split into
// pieces first, and authors are also rewritten.
const TaggedFormat brsFormat = {TaggedStyle::Brs, {"AU ", "TI ", "SO ", "MJ ", "MN "}};

namespace {
// "Smith-J. Jones-MA.": "Smith, J", "Jones, MA".
void takeBrsAuthors(FullItem& item, ItemField field, const char* text, size_t length) {
  // The last name has no blank after its full stop, so ". " does not split there and the stop is
  // trimmed here.
  forEachPiece(text, length, ". ", item, field, [](FullItem& into, ItemField to, const char* piece, size_t pieceLength) {
    while (pieceLength > 0 && (piece[pieceLength - 1] == '.' || piece[pieceLength - 1] == ' ')) --pieceLength;
    size_t hyphen = 0;
    while (hyphen < pieceLength && piece[hyphen] != '-') ++hyphen;
    if (hyphen == pieceLength) return addValue(into, to, piece, pieceLength);
    // Taken before the first addPiece, since addDerived needs where the built name begins.
    size_t start = derivedStart(into);
    addPiece(into, piece, hyphen);
    addPiece(into, ",", 1);
    // Starts at the hyphen itself, which supplies the blank after the comma: "Smith-J" gives
    // "Smith," then " J".
    for (size_t i = hyphen; i < pieceLength; ++i) addPiece(into, piece[i] == '-' ? " " : piece + i, 1);
    addDerived(into, to, start);
  });
}

// "READING.  WRITING.": a full stop ends each heading.
void takeBrsKeywords(FullItem& item, ItemField field, const char* text, size_t length) {
  forEachPiece(text, length, ".", item, field, addWithBlanks);
}

// MJ and MN both feed KeywordField.
constexpr TagMapping mappings[] = {
    {"AU", ShortAuthorField, takeBrsAuthors},
    {"TI", TitleField, takeAsIs},
    {"YR", YearField, takeYear},
    {"IS", IssnField, takeFirstWord},
    {"LG", LanguageField, takeAsIs},
    {"PT", PublicationTypeField, takeAsIs},
    {"AB", AbstractField, takeAsIs},
    {"MJ", KeywordField, takeBrsKeywords},
    {"MN", KeywordField, takeBrsKeywords},
    {"IN", AffiliationField, takeAsIs},
    {"AN", AccessionField, takeAsIs},
};
}  // namespace

extern constinit const ItemRules brsRules = makeItemRules(mappings);
